import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Every kit control on one page; used only by the screenshot test.
Item {
    id: gallery
    width: 1280
    height: 900

    Item {
        id: layer
        anchors.fill: parent
        Component.onCompleted: { Backdrops.ambient = ambient; Backdrops.content = layer }
        AmbientBackground { id: ambient; anchors.fill: parent }

        PageScaffold {
            anchors.fill: parent
            withBackdrop: false
            title: "Kit gallery"
            subtitle: "Buttons, chips, cards, rows and fields"
            actions: [IconSquareButton { icon: "refresh"; tooltip: "Refresh"; action: () => {} }]

            Column {
                x: 16
                width: parent.width - 40
                spacing: 16
                Flow {
                    width: parent.width
                    spacing: 12
                    GlassButton { text: "Primary"; icon: "check"; action: () => {} }
                    GlassButton { text: "Glass"; variant: GlassButton.Glass; action: () => {} }
                    GlassButton { text: "Ghost"; variant: GlassButton.Ghost; action: () => {} }
                    GlassButton { text: "Delete"; variant: GlassButton.Danger; action: () => {} }
                    GlassButton { text: "Disabled" }
                    BackButton { action: () => {} }
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    ChoiceChip { text: "All"; selected: true; count: 12; action: () => {} }
                    ChoiceChip { text: "Drinks"; icon: "local_cafe"; count: 0; action: () => {} }
                    ChoiceChip { text: "Desserts"; action: () => {} }
                    StatusPill { text: "Ready"; tone: Theme.successGreen }
                    StatusPill { text: "Late"; tone: Theme.errorRed; icon: "schedule" }
                    NumberStepper { value: 2; minimum: 1; maximum: 9; onChange: v => value = v }
                }
                SegmentedControl {
                    width: Math.min(parent.width, 420)
                    options: [{ value: "d", label: "Day" }, { value: "w", label: "Week" }, { value: "m", label: "Month" }]
                    selected: "w"
                    onChange: v => selected = v
                }
                SectionCard {
                    width: Math.min(parent.width, 560)
                    heading: "Account"
                    footnote: "Changes apply at once."
                    ListRow { icon: "person"; title: "Profile"; value: "Ayşe"; action: () => {} }
                    ListRow { icon: "palette"; title: "Appearance"; value: "System"; action: () => {} }
                    ListRow { icon: "logout"; title: "Sign out"; danger: true; action: () => {} }
                }
                GlassTextField { width: Math.min(parent.width, 420); icon: "mail"; hint: "E-mail" }
                SearchField { width: Math.min(parent.width, 420); hint: "Search products" }
                Row {
                    spacing: 16
                    BrandMark { size: 72 }
                    GlassPanel {
                        width: 220; height: 72; radius: 24; blur: true; raised: true
                        KitText { anchors.centerIn: parent; text: "Blurred glass"; step: 8 }
                    }
                    GlassPanel {
                        width: 220; height: 72; radius: 24; strong: true; tint: Theme.palette.accent
                        KitText { anchors.centerIn: parent; text: "Tinted glass"; step: 8 }
                    }
                }
                BarChartPainter {
                    width: Math.min(parent.width, 420); height: 80
                    values: [3, 5, 2, 8, 0, 6, 4]
                    defaultIndex: 3
                    barColor: Theme.alpha(Theme.palette.text, 0.18)
                    highlightColor: Theme.palette.accentFilled
                    lineColor: Theme.palette.divider
                }
                StateMessage {
                    width: Math.min(parent.width, 420)
                    icon: "inbox"; title: "Nothing here yet"; message: "New entries show up here."
                    actionLabel: "Try again"; action: () => {}
                }
            }
        }
    }
    ToastHost { id: toasts }
}
