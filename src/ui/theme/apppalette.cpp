/*
 * Derives the app's colours, text styles and theme from dark or light mode and one accent colour.
 * buildAppPalette joins fixed colours with accent variants that ensureContrast has shifted for
 * legibility, and buildAppTheme adds the type scale and the named theme colours. The palette's own
 * methods work out further colours on demand from its stored ones, so they also follow a palette
 * blended by lerpPalette. Contrast is measured on luminance, which ignores alpha, so a translucent
 * background has to go through compositeOver first.
 */
#include "theme/apppalette.h"

#include <QtMath>
#include <cmath>

namespace pelvo {

namespace {

// Undoes the sRGB transfer curve, since luminance has to be summed from linear light: a channel of
// 0.5 is only about 0.21.
double linearise(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * linearise(c.redF()) + 0.7152 * linearise(c.greenF()) + 0.0722 * linearise(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour goes on top, so argument order does not matter. The result runs from 1
    // for equal luminance to 21 for black on white (1.05 / 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour that already passes comes back unchanged. Otherwise its lightness moves in steps of
// 0.01, darker on a light background and lighter on a dark one, until the ratio is met. If the
// scale ends first, the last colour tried is returned and may miss the minimum, as when 7 is asked
// on a mid grey.
QColor ensureContrast(const QColor &colour, const QColor &background, double minimum)
{
    if (contrastRatio(colour, background) >= minimum)
        return colour;
    // HSL in floating point so that the 0.01 steps are not lost to 8-bit rounding.
    float h = 0, s = 0, l = 0, a = 0;
    colour.toHsl().getHslF(&h, &s, &l, &a);
    // A grey has no hue and reports -1; 0 does as well, since its saturation is 0.
    if (h < 0)
        h = 0;
    const double step = relativeLuminance(background) > 0.4 ? -0.01 : 0.01;
    double lightness = l;
    QColor current = QColor::fromHslF(h, s, float(lightness), a);
    for (int i = 0; i < 100; ++i) {
        if (contrastRatio(current, background) >= minimum)
            break;
        const double next = std::clamp(lightness + step, 0.0, 1.0);
        if (next == lightness)
            break;
        lightness = next;
        current = QColor::fromHslF(h, s, float(lightness), a);
    }
    return current.toRgb();
}

QColor lerpColor(const QColor &a, const QColor &b, double t)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    auto mix = [t](float p, float q) { return float(p + (q - p) * t); };
    return QColor::fromRgbF(mix(x.redF(), y.redF()), mix(x.greenF(), y.greenF()), mix(x.blueF(), y.blueF()),
                            mix(x.alphaF(), y.alphaF()));
}

QColor compositeOver(const QColor &top, const QColor &bottom)
{
    const QColor t = top.toRgb();
    const QColor b = bottom.toRgb();
    const double ta = t.alphaF();
    const double ba = b.alphaF();
    const double outA = ta + ba * (1 - ta);
    // Channels are not premultiplied, so the weighted sum below is divided by the resulting alpha,
    // which must not be 0. With an opaque bottom and a top at 0.8 the result is 0.8 of the top
    // plus 0.2 of the bottom.
    if (outA <= 0)
        return QColor::fromRgbF(0, 0, 0, 0);
    auto ch = [&](double tc, double bc) { return float((tc * ta + bc * ba * (1 - ta)) / outA); };
    return QColor::fromRgbF(ch(t.redF(), b.redF()), ch(t.greenF(), b.greenF()), ch(t.blueF(), b.blueF()), float(outA));
}

QColor withAlphaF(const QColor &colour, double alpha)
{
    // Replaces the alpha the colour had rather than scaling it.
    QColor c = colour.toRgb();
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor AppPalette::effectiveSurfaceColor() const
{
    return compositeOver(glassStrong, background);
}

QColor AppPalette::onGlassTint() const
{
    return withAlphaF(accentFilled, 0.14);
}

QColor AppPalette::offlineFill() const
{
    const QColor wash = withAlphaF(QColor::fromRgba(kWarningAmber), 0.18);
    // The light strip sets the measure: a thin wash over a dark page would all but vanish.
    const QColor lightBackground = QColor::fromRgba(kLightBackground);
    const double measure = contrastRatio(compositeOver(wash, lightBackground), lightBackground);
    // On the light page the wash meets its own measure exactly and stays as it is; elsewhere its
    // lightness moves only when it stands out less than that.
    return ensureContrast(compositeOver(wash, background), background, measure);
}

QColor AppPalette::offlineText() const
{
    return ensureContrast(text, offlineFill(), 7.0);
}

QColor AppPalette::ensureContrastOnSurfaces(const QColor &colour) const
{
    // In both built palettes the glass and the page lie on the same side of ensureContrast's 0.4
    // split, so the second pass can only push the colour further the same way and does not undo
    // the first.
    const QColor onGlass = ensureContrast(colour, effectiveSurfaceColor(), 6.0);
    return ensureContrast(onGlass, background, 6.0);
}

QColor AppPalette::ensureContrastOnSurfaces(const QColor &colour, const QColor &bg) const
{
    return ensureContrast(colour, bg, 6.0);
}

AppPalette buildAppPalette(bool dark, const QColor &accentIn)
{
    const QColor accent = accentIn.isValid() ? accentIn.toRgb() : argb(kDefaultAccent);
    AppPalette p;
    p.dark = dark;
    p.accent = accent;
    p.background = dark ? argb(kDarkBackground) : argb(kLightBackground);
    const double la = relativeLuminance(accent);
    // A light accent stays as it is and carries dark text; any other is darkened until white reads
    // on it at 5:1. The default accent has a luminance near 0.27, which gives white only about
    // 3.2, so its fill ends up darker than the accent.
    const bool lightAccent = la > 0.55;
    p.accentFilled = lightAccent ? accent : ensureContrast(accent, argb(0xFFFFFFFF), 5.0);
    p.accentText = ensureContrast(accent, p.background, 5.4);
    p.onAccent = lightAccent ? argb(0xFF15131A) : argb(0xFFFFFFFF);
    // Both branches have to set the same fields, since one left out would stay an invalid QColor,
    // and the same number of blob colours, since lerpPalette pairs them by index.
    if (dark) {
        p.blobColors = {lerpColor(argb(0xFF5E321C), accent, 0.55), argb(0xFF2A2522), argb(0xFF43301F)};
        p.glassFill = argb(0x8C1C1E26);
        p.glassStrong = argb(0xD91C1E26);
        p.glassBorder = argb(0x2EFFFFFF);
        p.glassHighlight = argb(0x0AFFFFFF);
        p.shadow = argb(0x59000000);
        p.surface = argb(0xFF1A1C22);
        p.text = argb(0xFFF4F2F7);
        p.textSecondary = argb(0xD6F4F2F7);
        p.textTertiary = argb(0xA8F4F2F7);
        p.divider = argb(0x14FFFFFF);
    } else {
        p.blobColors = {lerpColor(argb(0xFFF1C9AA), accent, 0.55), argb(0xFFEADFD0), argb(0xFFF4DFC0)};
        p.glassFill = argb(0x8CFFFFFF);
        p.glassStrong = argb(0xCCFFFFFF);
        p.glassBorder = argb(0xE6FFFFFF);
        p.glassHighlight = argb(0x40FFFFFF);
        p.shadow = argb(0x141E1B30);
        p.surface = argb(0xFFFFFFFF);
        p.text = argb(0xFF15131A);
        p.textSecondary = argb(0xC715131A);
        p.textTertiary = argb(0xA815131A);
        p.divider = argb(0x1415131A);
    }
    return p;
}

AppPalette lerpPalette(const AppPalette &a, const AppPalette *b, double t)
{
    if (!b)
        return a;
    AppPalette r = a;
    const AppPalette &second = *b;
    // A flag cannot be blended, and a text colour halfway between white and near-black would be
    // hard to read on the accent, so these two switch at the midpoint.
    if (t >= 0.5) {
        r.dark = second.dark;
        r.onAccent = second.onAccent;
    }
    r.accent = lerpColor(a.accent, second.accent, t);
    r.accentFilled = lerpColor(a.accentFilled, second.accentFilled, t);
    r.accentText = lerpColor(a.accentText, second.accentText, t);
    r.background = lerpColor(a.background, second.background, t);
    // The first palette sets the count: a colour missing in the second keeps its value, and extra
    // ones there are dropped.
    for (qsizetype i = 0; i < r.blobColors.size(); ++i)
        r.blobColors[i] = lerpColor(a.blobColors[i], i < second.blobColors.size() ? second.blobColors[i] : a.blobColors[i], t);
    r.glassFill = lerpColor(a.glassFill, second.glassFill, t);
    r.glassStrong = lerpColor(a.glassStrong, second.glassStrong, t);
    r.glassBorder = lerpColor(a.glassBorder, second.glassBorder, t);
    r.glassHighlight = lerpColor(a.glassHighlight, second.glassHighlight, t);
    r.shadow = lerpColor(a.shadow, second.shadow, t);
    r.surface = lerpColor(a.surface, second.surface, t);
    r.text = lerpColor(a.text, second.text, t);
    r.textSecondary = lerpColor(a.textSecondary, second.textSecondary, t);
    r.textTertiary = lerpColor(a.textTertiary, second.textTertiary, t);
    r.divider = lerpColor(a.divider, second.divider, t);
    return r;
}

AppTheme buildAppTheme(bool dark, const QColor &accent)
{
    AppTheme theme;
    theme.palette = buildAppPalette(dark, accent);
    const AppPalette &p = theme.palette;
    theme.fontFamily = QStringLiteral("Inter");
    // The table holds a flag instead of a colour because the text colours are known only once the
    // palette is built.
    struct Step { int size; int weight; double spacing; double height; bool secondary; };
    static constexpr Step steps[] = {
        {48, 700, -1.2, 1.05, false}, {36, 700, -0.8, 1.1, false}, {30, 700, -0.6, 1.15, false},
        {24, 600, -0.4, 1.2, false},  {20, 600, -0.3, 1.25, false}, {17, 600, -0.2, 1.3, false},
        {16, 600, -0.1, 1.3, false},  {15, 600, 0, 1.3, false},     {16, 400, 0, 1.4, false},
        {15, 400, 0, 1.4, false},     {13, 400, 0, 1.35, true},     {15, 600, 0.1, 1.3, false},
        {13, 500, 0.1, 1.3, false},   {12, 500, 0.2, 1.3, true},
    };
    for (const Step &s : steps)
        theme.typeScale.append(TextStyle{s.size, s.weight, s.spacing, s.height, s.secondary ? p.textSecondary : p.text});
    theme.primary = p.accent;
    theme.onPrimary = p.onAccent;
    theme.surface = p.surface;
    theme.onSurface = p.text;
    theme.outline = p.divider;
    theme.error = argb(kErrorRed);
    theme.selection = withAlphaF(p.accent, 0.25);
    return theme;
}

} // namespace pelvo
