import QtQuick
import Qt5Compat.GraphicalEffects
import Pelvo.Ui

// The large shadow of a raised, blurred GlassPanel; apart for the same reason as GlassPanelBlur.
RectangularGlow {
    required property Item panel
    glowRadius: 12
    spread: 0
    cornerRadius: Math.min(panel.radius, height / 2) + glowRadius
    color: Theme.alpha(Theme.palette.shadow, Theme.palette.shadow.a * 0.8)
}
