import QtQuick
import QtTest
import Pelvo.Ui

Item {
    id: root
    width: 800
    height: 600

    property int taps: 0
    property color errorText: Theme.errorOnSurfaces
    property color successText: Theme.successOnSurfaces
    property color tint: Theme.glassTint
    property var changed: undefined

    PressableSurface {
        id: pressable
        objectName: "pressable"
        x: 20; y: 20; width: 120; height: 48
        label: "Press me"
        action: () => root.taps++
    }
    GlassTextField {
        id: labelled
        objectName: "labelled"
        x: 420; y: 300; width: 300
        label: "Code"
        hint: "••••••"
    }
    GlassTextField {
        id: hintOnly
        objectName: "hintOnly"
        x: 420; y: 370; width: 300
        hint: "E-mail"
    }
    ListRow {
        id: dangerRow
        objectName: "dangerRow"
        x: 420; y: 440; width: 300
        icon: "delete"
        title: "Delete"
        danger: true
        action: () => {}
    }
    IconSquareButton {
        id: tipped
        objectName: "tipped"
        x: 600; y: 20
        icon: "refresh"
        tooltip: "<b>Çay</b>"
        action: () => {}
    }
    PressableSurface {
        id: inert
        objectName: "inert"
        x: 20; y: 90; width: 120; height: 48
        label: "Inert"
    }
    GlassButton {
        id: button
        objectName: "button"
        x: 200; y: 20
        text: "Save"
    }
    SegmentedControl {
        id: segmented
        objectName: "segmented"
        x: 200; y: 100; width: 300
        options: [{ value: "a", label: "A" }, { value: "b", label: "B" }, { value: "c", label: "C" }]
        selected: "b"
        onChange: v => root.changed = v
    }
    NumberStepper {
        id: stepper
        objectName: "stepper"
        x: 200; y: 170
        minimum: 1; maximum: 5; value: 1
        onChange: v => root.changed = v
    }
    ChoiceChip {
        id: chip
        objectName: "chip"
        x: 200; y: 230
        text: "Drinks"
        count: 0
        action: () => root.taps++
    }
    ListRow {
        id: rowWithout
        objectName: "rowWithout"
        x: 20; y: 300; width: 360
        icon: "settings"
        title: "Settings"
    }
    OnGlassScope {
        id: glassScope
        x: 420; y: 300; width: 200; height: 60
        onGlass: false
        GlassButton { id: scopedButton; variant: GlassButton.Glass; text: "On glass" }
    }

    Component {
        id: jumpBarHost
        Item {
            property alias bar: jumpBar
            property bool mirrored: false
            width: 300
            height: 80
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            SectionJumpBar { id: jumpBar; width: parent.width }
        }
    }
    Component {
        id: chipRowHost
        Item {
            id: chipHost
            property bool mirrored: false
            property int chipCount: 0
            width: 300
            height: 80
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            ChipRow {
                Repeater {
                    model: chipHost.chipCount
                    ChoiceChip { required property int index; objectName: "rowChip_" + index; text: "Area " + index }
                }
            }
        }
    }

    Component {
        id: latinTextHost
        Item {
            property alias text: latinText
            property alias field: latinField
            property bool mirrored: false
            width: 300
            height: 120
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            KitText { id: latinText; width: parent.width; text: "Moda" }
            GlassTextField { id: latinField; objectName: "latinField"; y: 40; width: parent.width; text: "Moda" }
        }
    }

    TestCase {
        name: "KitControls"
        when: windowShown

        function init() {
            root.taps = 0
            root.changed = undefined
            DesktopSettings.animationsEnabled = true
        }

        // Colours the kit derives through the theme's helpers follow a switch of the theme.
        function test_helper_colours_follow_the_theme() {
            const title = findChild(dangerRow, "listRowTitle")
            Theme.mode = 1 // light
            tryVerify(() => !Theme.dark)
            wait(400)
            const light = Qt.rgba(title.color.r, title.color.g, title.color.b, 1)
            compare(String(title.color), String(Theme.onSurfaces(Theme.errorRed)))
            Theme.mode = 2 // dark
            tryVerify(() => Theme.dark)
            wait(400)
            compare(String(title.color), String(Theme.onSurfaces(Theme.errorRed)))
            verify(String(title.color) !== String(light))
            compare(String(root.errorText), String(Theme.onSurfaces(Theme.errorRed)))
            compare(String(root.successText), String(Theme.onSurfaces(Theme.successGreen)))
            compare(String(root.tint), String(Theme.onGlassTint()))
            Theme.mode = 1
            tryVerify(() => !Theme.dark)
            wait(400)
        }

        function test_labelled_field_raises_its_label() {
            const caption = findChild(labelled, "labelledLabel")
            const resting = findChild(labelled, "labelledRestingLabel")
            const hint = findChild(labelled, "labelledHint")
            verify(!hint.visible)
            verify(resting.visible)
            verify(!caption.visible)
            compare(labelled.input.Accessible.name, "Code")
            labelled.input.forceActiveFocus()
            tryVerify(() => caption.visible)
            verify(!resting.visible)
            verify(hint.visible)
            compare(hint.text, "••••••")
            hintOnly.input.forceActiveFocus()
            tryVerify(() => !caption.visible)
            labelled.text = "12"
            verify(caption.visible)
            verify(!hint.visible)
            // Without a label the hint is all there is, focused or not.
            verify(findChild(hintOnly, "hintOnlyHint").visible)
            compare(findChild(hintOnly, "hintOnlyHint").text, "E-mail")
            compare(hintOnly.input.Accessible.name, "E-mail")
            labelled.text = ""
        }

        function test_tooltip_made_on_hover_as_plain_text() {
            const loader = findChild(tipped, "tipLoader")
            compare(loader.item, null)
            mouseMove(tipped, tipped.width / 2, tipped.height / 2)
            tryVerify(() => tipped.hovered)
            tryVerify(() => loader.item !== null)
            tryVerify(() => loader.item.opened, 2000)
            compare(loader.item.contentItem.textFormat, Text.PlainText)
            compare(loader.item.contentItem.text, "<b>Çay</b>")
            mouseMove(root, 5, 590)
            tryVerify(() => loader.item === null)
        }

        function test_press_runs_action_and_scales() {
            mousePress(pressable)
            tryVerify(() => pressable.scale < 1)
            verify(pressable.pressed)
            mouseRelease(pressable)
            compare(root.taps, 1)
            tryCompare(pressable, "scale", 1.015) // still hovered
        }

        function test_keyboard_activates() {
            pressable.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(root.taps, 2)
        }

        function test_disabled_surface() {
            compare(inert.interactive, false)
            tryCompare(inert, "opacity", 0.45)
            mousePress(inert)
            compare(inert.scale, 1)
            verify(!inert.pressed)
            mouseRelease(inert)
            inert.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(root.taps, 0)
            compare(inert.Accessible.role, Accessible.Button)
            // A button without an action keeps its look but dims.
            compare(button.interactive, false)
            tryCompare(button, "opacity", 0.45)
        }

        function test_no_scale_when_animations_disabled() {
            DesktopSettings.animationsEnabled = false
            compare(Theme.motionDuration, 0)
            mousePress(pressable)
            wait(200)
            compare(pressable.scale, 1)
            mouseRelease(pressable)
            compare(root.taps, 1)
        }

        function test_drag_off_cancels() {
            mousePress(pressable, 10, 10)
            mouseMove(pressable, 300, 300)
            verify(!pressable.pressed)
            mouseRelease(pressable, 300, 300)
            compare(root.taps, 0)
        }

        function test_segmented_thumb() {
            const thumb = segmented.thumb
            verify(thumb.visible)
            tryCompare(thumb, "x", segmented.segmentWidth)
            segmented.selected = "zzz"
            compare(segmented.selectedIndex, -1)
            verify(!thumb.visible)
            segmented.selected = "b"
            verify(thumb.visible)
            segmented.options = []
            verify(!thumb.visible)
            segmented.options = [{ value: "a", label: "A" }, { value: "b", label: "B" }]
            wait(50)
            mouseClick(segmented, 20, 24)
            compare(root.changed, "a")
        }

        // The first chip sits at the edge the page reads from, also when the chips overflow their row.
        function test_chips_start_where_the_page_reads_data() {
            const rows = []
            for (const kind of ["jump bar", "chip row"])
                for (const mirrored of [false, true])
                    for (const count of [2, 8])
                        rows.push({ tag: kind + (mirrored ? ", right to left" : ", left to right")
                                         + (count > 2 ? ", more than fits" : ", room to spare"),
                                    kind: kind, mirrored: mirrored, count: count })
            return rows
        }
        function test_chips_start_where_the_page_reads(data) {
            let host = null
            let firstName = ""
            let inset = 0
            if (data.kind === "jump bar") {
                host = createTemporaryObject(jumpBarHost, root, { mirrored: data.mirrored })
                const items = []
                for (let i = 0; i < data.count; ++i)
                    items.push({ value: i, label: "Area " + i, count: i })
                host.bar.items = items
                firstName = "jumpChip_0"
                inset = host.bar.pad.left
            } else {
                host = createTemporaryObject(chipRowHost, root, { mirrored: data.mirrored, chipCount: data.count })
                firstName = "rowChip_0"
            }
            // Measured once the chips' row has been laid out.
            const fromStart = () => {
                const first = findChild(host, firstName)
                if (!first || first.parent.width <= 0)
                    return NaN
                const at = first.mapToItem(host, 0, 0)
                return data.mirrored ? host.width - (at.x + first.width) : at.x
            }
            tryVerify(() => !isNaN(fromStart()))
            fuzzyCompare(fromStart(), inset, 1)
        }

        // A text in Latin letters, shown or typed, starts at the edge the page reads from.
        function test_latin_text_starts_where_the_page_reads_data() {
            return [
                { tag: "left to right", mirrored: false, alignment: Text.AlignLeft },
                { tag: "right to left", mirrored: true, alignment: Text.AlignRight },
            ]
        }
        function test_latin_text_starts_where_the_page_reads(data) {
            const host = createTemporaryObject(latinTextHost, root, { mirrored: data.mirrored })
            compare(host.text.effectiveHorizontalAlignment, data.alignment)
            compare(findChild(host.field, "latinFieldInput").effectiveHorizontalAlignment, data.alignment)
        }

        function test_stepper_bounds() {
            const dec = findChild(stepper, "stepperDecrease")
            const inc = findChild(stepper, "stepperIncrease")
            verify(!dec.interactive)
            verify(inc.interactive)
            mouseClick(inc)
            compare(root.changed, 2)
            stepper.maximum = 1
            verify(!inc.interactive)
            verify(!dec.interactive)
        }

        function test_chip_count_zero() {
            const count = findChild(chip, "chipCount")
            verify(count.visible)
            compare(count.text, "0")
            chip.count = undefined
            verify(!count.visible)
        }

        function test_row_without_action() {
            const chevron = findChild(rowWithout, "rowChevron")
            verify(!chevron.visible)
            verify(!rowWithout.interactive)
        }

        function test_on_glass_scope() {
            verify(!scopedButton.onGlass)
            glassScope.onGlass = true
            verify(scopedButton.onGlass)
            compare(scopedButton.contentColor, Theme.palette.accentText)
        }
    }
}
