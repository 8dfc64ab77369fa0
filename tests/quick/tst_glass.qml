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

    RoundedGradient {
        id: tile
        x: 260; y: 40; width: 120; height: 80
        radius: 18
        startColor: "#ff0000"
        endColor: "#0000ff"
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

        // The placeholder tile of a product: the diagonal runs from the start colour at the
        // top-left to the end colour at the bottom-right, and the rounded corners stay empty.
        function test_rounded_gradient_runs_corner_to_corner() {
            const image = grabImage(tile)
            const near = image.pixel(12, 12)
            const far = image.pixel(tile.width - 12, tile.height - 12)
            const middle = image.pixel(tile.width / 2, tile.height / 2)
            verify(near.r > 0.75 && near.b < 0.25, "top-left " + near)
            verify(far.b > 0.75 && far.r < 0.25, "bottom-right " + far)
            verify(Math.abs(middle.r - middle.b) < 0.15, "middle " + middle)
            // Outside the corner's arc the backdrop shows, not the tile.
            const corner = image.pixel(1, 1)
            const backdrop = grabImage(root).pixel(tile.x - 2, tile.y - 2)
            verify(Math.abs(corner.r - backdrop.r) < 0.1 && Math.abs(corner.b - backdrop.b) < 0.1,
                   "corner " + corner + " against " + backdrop)
        }
    }
}
