import QtQuick
import Pelvo.Ui

// The blurred backdrop of a GlassPanel over the ambient background: its piece of the one shared
// blurred copy of that background.
AmbientGlass {
    required property GlassPanel panel
    backdrop: panel.backdrop
    blurRadius: panel.appliedBlur
    radius: Math.min(panel.radius, height / 2)
}
