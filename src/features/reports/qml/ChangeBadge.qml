import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The change against the previous period: ▲, ▼ or =, coloured; nothing without a comparison.
KitText {
    // {text, kind: "up" | "down" | "flat", label}
    property var badge: ({})
    visible: !!badge.text
    text: badge.text || ""
    step: 12
    font.weight: Font.DemiBold
    wrapMode: Text.NoWrap
    color: badge.kind === "up" ? Theme.successOnSurfaces : badge.kind === "down" ? Theme.errorOnSurfaces : Theme.palette.textSecondary
    Accessible.role: Accessible.StaticText
    Accessible.name: badge.label || ""
}
