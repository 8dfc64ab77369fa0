/*
 * Checks the colours the theme derives from an accent and a light or dark mode, and how the chosen
 * mode is restored from settings. The contrast functions come first, because the palette tests
 * lean on them: a palette is built, then its texts and fills are measured against the surfaces
 * behind them. Exact colours are pinned where they are fixed inputs, and ratios where they are
 * computed. The theme mode tests each use their own temporary settings file, and need a turn of
 * the event loop before the stored mode takes effect.
 */
#include "theme/apppalette.h"
#include "theme/thememode.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatioTable_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("symmetric") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same") << QColor(0x777777) << QColor(0x777777) << 1.0;
        // fromRgba() is needed to get a transparent black, as the QColor constructor that takes a
        // number drops the alpha byte. Its ratio is still that of opaque black.
        QTest::newRow("alpha ignored") << QColor::fromRgba(0x00000000) << QColor(Qt::white) << 21.0;
    }
    void contrastRatioTable()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY(qAbs(contrastRatio(a, b) - ratio) < 0.01);
    }

    void ensureContrastTable_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<int>("direction"); // -1 darker, 0 unchanged, 1 lighter
        QTest::newRow("already fine stays identical") << QColor::fromRgb(0x12, 0x34, 0x56) << QColor(Qt::white) << 4.6 << 0;
        QTest::newRow("black on dark lightens") << QColor(Qt::black) << QColor(0x0D0E12) << 4.6 << 1;
        QTest::newRow("accent on light darkens") << QColor(0xD9733B) << QColor(0xF5F1EB) << 5.4 << -1;
        QTest::newRow("pale on white darkens") << QColor(0xFFE0C0) << QColor(Qt::white) << 6.0 << -1;
    }
    void ensureContrastTable()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        QFETCH(int, direction);
        const QColor out = ensureContrast(colour, background, minimum);
        if (direction == 0) {
            QCOMPARE(out.rgba(), colour.rgba());
            // QColor equality also covers the colour model, so a colour that went through HSL and
            // back to the same RGB value would fail unless it ended up as RGB again.
            QCOMPARE(out, colour); // the very same colour, in the same colour model
            return;
        }
        QVERIFY2(contrastRatio(out, background) >= minimum, qPrintable(out.name()));
        const float before = colour.toHsl().lightnessF();
        const float after = out.toHsl().lightnessF();
        // Meeting the minimum is not enough: the colour must also move to the expected side of its
        // old lightness.
        QVERIFY(direction < 0 ? after < before : after > before);
        // Only lightness may change, so the hue stays within a small rounding error. Greys and
        // black have no hue to keep, hence the exception for zero saturation.
        QVERIFY(qAbs(out.toHsl().hslHueF() - colour.toHsl().hslHueF()) < 0.02 || colour.toHsl().hslSaturationF() == 0);
    }

    void ensureContrastBoundaryLuminance()
    {
        // A background of luminance exactly 0.4 steps lighter (only above 0.4 steps darker).
        QColor bg;
        // Bisects the grey level. Luminance at lo stays below 0.4 and at hi it does not, so after
        // 60 halvings lo is as close under the limit as the colour can express.
        double lo = 0, hi = 1;
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            bg = QColor::fromRgbF(mid, mid, mid);
            (relativeLuminance(bg) < 0.4 ? lo : hi) = mid;
        }
        const QColor grey = QColor::fromRgbF(lo, lo, lo);
        QVERIFY(relativeLuminance(grey) <= 0.4);
        const QColor in = QColor::fromRgb(0x80, 0x70, 0x60);
        const QColor out = ensureContrast(in, grey, 4.6);
        // Only the direction is checked. Even white reaches just 1.05 / 0.45, about 2.3, against
        // this grey, so the 4.6 asked for is out of reach on the lighter side.
        QVERIFY(out.toHsl().lightnessF() > in.toHsl().lightnessF());
    }

    void ensureContrastStopsWhenLightnessSticks()
    {
        // White cannot reach 21:1 against a mid grey; it stops at white and still returns.
        const QColor out = ensureContrast(QColor(0xEEEEEE), QColor(0x333333), 30.0);
        QCOMPARE(out.toHsl().lightness(), 255);
        const QColor dark = ensureContrast(QColor(0x202020), QColor(0xDDDDDD), 30.0);
        QCOMPARE(dark.toHsl().lightness(), 0);
    }

    void ensureContrastKeepsAlpha()
    {
        // The steps change lightness only; a half transparent colour must not come back opaque.
        const QColor out = ensureContrast(QColor::fromRgba(0x80D9733B), QColor(Qt::white), 6.0);
        QCOMPARE(out.alpha(), 0x80);
    }

    void defaultAccentPalette()
    {
        const AppPalette p = buildAppPalette(false);
        // The default accent lies below the luminance of 0.55, and the text on it is white. The
        // white accent in the next test lies above it and gets dark text.
        QVERIFY(relativeLuminance(QColor(0xD9733B)) < 0.55);
        QCOMPARE(p.onAccent, QColor(Qt::white));
        QVERIFY(p.accentFilled != p.accent);
        QVERIFY(contrastRatio(Qt::white, p.accentFilled) >= 5.0);
        // Just past the threshold: one step lighter would fall short.
        QColor lighter = p.accentFilled.toHsl();
        // Pins accentFilled from the other side: raising its lightness by 0.01 already drops white
        // text below 5.0, so the accent was not darkened further than needed.
        lighter = QColor::fromHslF(lighter.hslHueF(), lighter.hslSaturationF(), lighter.lightnessF() + 0.01);
        QVERIFY(contrastRatio(Qt::white, lighter) < 5.0);
        QVERIFY(contrastRatio(p.accentText, QColor(0xF5F1EB)) >= 5.4);
        QCOMPARE(p.background, QColor(0xF5F1EB));
        // rgba() puts alpha first: 0x8C is 140 of 255, so this is white at about 55% opacity.
        QCOMPARE(p.glassFill.rgba(), 0x8CFFFFFFu);
        QCOMPARE(p.textSecondary.rgba(), 0xC715131Au);
        QCOMPARE(p.blobColors.size(), 3);
        QCOMPARE(p.blobColors.at(0), lerpColor(QColor(0xF1C9AA), QColor(0xD9733B), 0.55));
        QCOMPARE(p.blobColors.at(2), QColor(0xF4DFC0));
    }

    void whiteAccentPalette()
    {
        const AppPalette light = buildAppPalette(false, Qt::white);
        QCOMPARE(light.accentFilled, QColor(Qt::white));
        QCOMPARE(light.onAccent, QColor(0x15131A));
        // White text would vanish on the light background, so the accent used as text is darkened
        // although the filled accent stays white.
        QVERIFY(light.accentText.toHsl().lightness() < 255);
        QVERIFY(contrastRatio(light.accentText, light.background) >= 5.4);
        const AppPalette dark = buildAppPalette(true, Qt::white);
        QCOMPARE(dark.background, QColor(0x0D0E12));
        QCOMPARE(dark.glassStrong.rgba(), 0xD91C1E26u);
        // On the dark background white already has enough contrast and is left alone.
        QCOMPARE(dark.accentText, QColor(Qt::white));
    }

    void interpolation()
    {
        const AppPalette a = buildAppPalette(false);
        const AppPalette b = buildAppPalette(true, Qt::white);
        // Without a second palette the first is returned unchanged, whatever the position.
        QCOMPARE(lerpPalette(a, nullptr, 0.7), a);
        const AppPalette before = lerpPalette(a, &b, 0.49);
        // Colours blend gradually, but dark and onAccent cannot be mixed usefully and switch over
        // at exactly 0.5. At 0.49 both still come from the first palette.
        QCOMPARE(before.dark, false);
        QCOMPARE(before.onAccent, a.onAccent);
        const AppPalette mid = lerpPalette(a, &b, 0.5);
        QCOMPARE(mid.dark, true);
        QCOMPARE(mid.onAccent, b.onAccent);
        QCOMPARE(mid.background, lerpColor(a.background, b.background, 0.5));
    }

    void surfacesTable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("error red light") << false << QColor(0xE5484D);
        QTest::newRow("success green light") << false << QColor(0x2FB67C);
        QTest::newRow("error red dark") << true << QColor(0xE5484D);
        QTest::newRow("success green dark") << true << QColor(0x2FB67C);
    }
    void surfacesTable()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, colour);
        const AppPalette p = buildAppPalette(dark);
        const QColor out = p.ensureContrastOnSurfaces(colour);
        QVERIFY(contrastRatio(out, p.effectiveSurfaceColor()) >= 6.0 || contrastRatio(out, p.background) >= 6.0);
        // With no background passed in, the page background is one of the surfaces the colour has
        // to be readable on, at 6.0 or more.
        QVERIFY(contrastRatio(out, p.background) >= 6.0);
    }

    // The offline strip once kept the light wash in dark mode, where it all but vanished.
    void offlineStripTable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("accent");
        QTest::newRow("light") << false << QColor::fromRgba(kDefaultAccent);
        QTest::newRow("dark") << true << QColor::fromRgba(kDefaultAccent);
        QTest::newRow("dark, white accent") << true << QColor(Qt::white);
    }
    void offlineStripTable()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, accent);
        const AppPalette light = buildAppPalette(false);
        // The light strip sets the yardstick: in each row the strip must stand out from its own
        // background at least as much as this, less 0.01 for rounding.
        const double measure = contrastRatio(light.offlineFill(), light.background);
        QVERIFY(measure > 1.1);
        const AppPalette p = buildAppPalette(dark, accent);
        const QColor fill = p.offlineFill();
        // The strip has to be opaque, since the contrast function ignores alpha and would
        // otherwise measure a colour that never appears on screen.
        QCOMPARE(fill.alpha(), 255);
        QVERIFY2(contrastRatio(fill, p.background) >= measure - 0.01, qPrintable(fill.name()));
        QVERIFY2(contrastRatio(p.offlineText(), fill) >= 7.0, qPrintable(p.offlineText().name()));
        // Still amber, not a grey band.
        QVERIFY(qAbs(fill.toHsl().hslHueF() - QColor::fromRgba(kWarningAmber).toHsl().hslHueF()) < 0.03);
    }

    void surfacesUnchangedWhenReadable()
    {
        const AppPalette p = buildAppPalette(false);
        const QColor ink(0x15131A);
        // The ink reads well on each surface already, so it must come back exactly as it was.
        QCOMPARE(p.ensureContrastOnSurfaces(ink).rgba(), ink.rgba());
    }

    void surfacesExplicitBackgroundOnly()
    {
        // Against black only, a light red passes although it falls short on the light glass.
        const AppPalette p = buildAppPalette(false);
        const QColor red(0xFF6060);
        // A background passed in replaces the palette's own surfaces. The red has about 7:1 on
        // black and stays as it is, and the last check shows that the glass would have forced a
        // change.
        const QColor out = p.ensureContrastOnSurfaces(red, Qt::black);
        QCOMPARE(out.rgba(), red.rgba());
        QVERIFY(contrastRatio(out, p.effectiveSurfaceColor()) < 6.0);
    }

    void effectiveSurfaceIsComposite()
    {
        const AppPalette p = buildAppPalette(true);
        const QColor s = p.effectiveSurfaceColor();
        QCOMPARE(s.alpha(), 255);
        // 0xD9 of #1C1E26 over #0D0E12.
        const double a = 0xD9 / 255.0;
        QVERIFY(qAbs(s.redF() - (0x1C / 255.0 * a + 0x0D / 255.0 * (1 - a))) < 0.004);
        QCOMPARE(p.onGlassTint().alpha(), qRound(0.14 * 255));
    }

    void typeScale()
    {
        const AppTheme t = buildAppTheme(false);
        // The entries are addressed by position, so inserting or reordering one shifts the indexes
        // checked below.
        QCOMPARE(t.typeScale.size(), 14);
        QCOMPARE(t.typeScale.first().size, 48);
        QCOMPARE(t.typeScale.at(10).color, t.palette.textSecondary);
        QCOMPARE(t.typeScale.at(13).color, t.palette.textSecondary);
        QCOMPARE(t.typeScale.at(12).color, t.palette.text);
        QCOMPARE(t.error, QColor(0xE5484D));
        // 0.25 * 255 = 63.75, which rounds to an alpha of 64.
        QCOMPARE(t.selection.alpha(), qRound(0.25 * 255));
    }

    void themeModeRestore_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << int(ThemeModeHolder::Dark);
        QTest::newRow("light") << QVariant(QStringLiteral("light")) << int(ThemeModeHolder::Light);
        // Stored names must match in letter case as well; anything else falls back to System
        // instead of failing.
        QTest::newRow("letter case") << QVariant(QStringLiteral("Dark")) << int(ThemeModeHolder::System);
        QTest::newRow("unknown") << QVariant(QStringLiteral("sepia")) << int(ThemeModeHolder::System);
        QTest::newRow("missing") << QVariant() << int(ThemeModeHolder::System);
    }
    void themeModeRestore()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        // An invalid QVariant stands for the missing row, where the key is never written at all.
        if (stored.isValid())
            settings.setValue(QStringLiteral("pelvo.theme_mode"), stored);
        ThemeModeHolder holder(&settings);
        QCOMPARE(holder.mode(), ThemeModeHolder::System); // first value without waiting
        QCoreApplication::processEvents(); // the stored mode is read on the next turn
        QCOMPARE(int(holder.mode()), expected);
    }

    void userPickBeatsStoredMode()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("pelvo.theme_mode"), QStringLiteral("light"));
        ThemeModeHolder holder(&settings);
        // The pick comes before the event loop has run, so the stored "light" is still unread. The
        // deferred read must not overwrite the pick.
        holder.setThemeMode(ThemeModeHolder::Dark);
        QCoreApplication::processEvents();
        QCOMPARE(holder.mode(), ThemeModeHolder::Dark);
        // The pick also replaces the stored mode, so the next start will restore "dark".
        QCOMPARE(settings.value(QStringLiteral("pelvo.theme_mode")).toString(), QStringLiteral("dark"));
    }
};

// The included moc file is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestPalette)
#include "tst_ui_palette.moc"
