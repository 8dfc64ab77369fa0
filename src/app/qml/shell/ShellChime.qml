import QtQuick
import QtMultimedia

// The ready chime, in a file of its own: the sound module and the audio service it connects to are
// set up only when the shell makes it, after the shell has come up.
SoundEffect {
    source: "qrc:/assets/sounds/kitchen_chime.wav"
}
