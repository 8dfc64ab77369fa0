import QtQuick
import Pelvo.Ui

// The blurred backdrop of a GlassPanel over the ambient background: its piece of the one shared
// blurred copy of that background; or, for a panel straight on the backdrop, the whole panel.
AmbientGlass {
    required property GlassPanel panel
    backdrop: panel.backdrop
    blurRadius: panel.pieceDrawsPanel ? 0 : panel.appliedBlur
    radius: Math.min(panel.radius, height / 2)
    drawsPanel: panel.pieceDrawsPanel
    fillTop: panel.sheenTop
    fillBottom: panel.fill
    sheenEnd: panel.sheenEnd
    borderTop: Theme.palette.glassBorder
    borderBottom: Theme.palette.glassHighlight
}
