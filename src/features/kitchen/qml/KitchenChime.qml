import QtMultimedia

// The new-order chime, in a file of its own: the sound module and the audio service it connects to
// load when the first chime sounds, not when the program starts.
SoundEffect {
    objectName: "kitchenChime"
    source: "qrc:/assets/sounds/kitchen_chime.wav"
}
