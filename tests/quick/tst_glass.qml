import QtQuick
import QtTest
import Pelvo.Ui

Item {
    id: root
    width: 400
    height: 300
    AmbientBackground { id: ambient; anchors.fill: parent }
    GlassPanel {
        id: panel
        x: 40; y: 40; width: 200; height: 120
        blur: true
        raised: true
        backdrop: ambient
    }

    TestCase {
        name: "KitGlass"
        when: windowShown

        function test_solid_under_high_contrast() {
            DesktopSettings.highContrast = true
            compare(panel.quality, Glass.Solid)
            compare(panel.fill, Theme.palette.surface)
            verify(!panel.blurring)
            DesktopSettings.highContrast = false
            compare(panel.quality, Glass.quality)
        }

        function test_blur_at_full_quality() {
            if (GraphicsInfo.api === GraphicsInfo.Software)
                skip("blur needs a GPU scene graph")
            verify(panel.blurring)
            compare(panel.appliedBlur, 24)
            // The effects come from files of their own; a hidden panel drops them.
            const blur = findChild(panel, "glassPanelBlur")
            const glow = findChild(panel, "glassPanelGlow")
            compare(blur.status, Loader.Ready)
            compare(glow.status, Loader.Ready)
            compare(blur.item.width, panel.width)
            panel.visible = false
            verify(!blur.item)
            verify(!glow.item)
            panel.visible = true
            compare(blur.status, Loader.Ready)
        }
    }
}
