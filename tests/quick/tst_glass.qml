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

    // Off the pixel grid, as tiles of a grid in thirds are.
    GlassPanel {
        id: flat
        x: 60.5; y: 180.25; width: 150; height: 96
        radius: 24
        backdrop: ambient
        liesOnBackdrop: true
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

        // A panel lying on its backdrop draws fill, sheen, smooth edge and border in one piece: it
        // must look as the fill rectangle and border ring it stands for do, edges included.
        function test_piece_looks_as_fill_and_border_data() {
            return [
                { tag: "light, plain", mode: 1, tint: "transparent", scale: 1 },
                { tag: "light, tinted", mode: 1, tint: "#2FB67C", scale: 1 },
                { tag: "dark, tinted", mode: 2, tint: "#F2A93B", scale: 1 },
                { tag: "dark, hovered", mode: 2, tint: "transparent", scale: 1.015 },
            ]
        }
        function test_piece_looks_as_fill_and_border(data) {
            if (GraphicsInfo.api === GraphicsInfo.Software)
                skip("the piece needs a GPU scene graph")
            const mode = Theme.mode
            Theme.mode = data.mode
            tryVerify(() => Theme.dark === (data.mode === 2))
            wait(Theme.motionDuration + 100) // the palette's fade
            flat.tint = data.tint
            flat.scale = data.scale
            flat.liesOnBackdrop = true
            verify(flat.pieceDrawsPanel)
            tryVerify(() => findChild(flat, "glassPanelBlur").item && findChild(flat, "glassPanelBlur").item.drawsPanel)
            waitForRendering(root)
            const piece = grabImage(root)
            flat.liesOnBackdrop = false
            waitForRendering(root)
            const drawn = grabImage(root)
            Theme.mode = mode
            flat.scale = 1

            let worst = 0, sum = 0, count = 0
            for (let y = Math.floor(flat.y) - 4; y < flat.y + flat.height + 4; ++y) {
                for (let x = Math.floor(flat.x) - 4; x < flat.x + flat.width + 4; ++x) {
                    const a = piece.pixel(x, y), b = drawn.pixel(x, y)
                    const d = 255 * Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b))
                    worst = Math.max(worst, d)
                    sum += d
                    ++count
                }
            }
            // Rounding inside; the corners' arcs are drawn with other segments than the rectangle's.
            verify(sum / count < 1.0, "mean difference " + sum / count)
            verify(worst <= 8, "largest difference " + worst)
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
