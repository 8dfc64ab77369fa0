#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

inline constexpr QRgb kDefaultAccent = 0xFFD9733B;
inline constexpr QRgb kErrorRed = 0xFFE5484D;
inline constexpr QRgb kSuccessGreen = 0xFF2FB67C;
inline constexpr QRgb kWarningAmber = 0xFFF2A93B;
inline constexpr QRgb kLightBackground = 0xFFF5F1EB;
inline constexpr QRgb kDarkBackground = 0xFF0D0E12;

// The app's colour set, derived from the brightness and the accent only.
struct AppPalette
{
    Q_GADGET
    QML_VALUE_TYPE(appPalette)
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(QColor accent MEMBER accent)
    Q_PROPERTY(QColor accentFilled MEMBER accentFilled)
    Q_PROPERTY(QColor accentText MEMBER accentText)
    Q_PROPERTY(QColor onAccent MEMBER onAccent)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QList<QColor> blobColors MEMBER blobColors)
    Q_PROPERTY(QColor glassFill MEMBER glassFill)
    Q_PROPERTY(QColor glassStrong MEMBER glassStrong)
    Q_PROPERTY(QColor glassBorder MEMBER glassBorder)
    Q_PROPERTY(QColor glassHighlight MEMBER glassHighlight)
    Q_PROPERTY(QColor shadow MEMBER shadow)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor text MEMBER text)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary)
    Q_PROPERTY(QColor textTertiary MEMBER textTertiary)
    Q_PROPERTY(QColor divider MEMBER divider)

public:
    bool dark = false;
    QColor accent;
    QColor accentFilled;
    QColor accentText;
    QColor onAccent;
    QColor background;
    QList<QColor> blobColors;
    QColor glassFill;
    QColor glassStrong;
    QColor glassBorder;
    QColor glassHighlight;
    QColor shadow;
    QColor surface;
    QColor text;
    QColor textSecondary;
    QColor textTertiary;
    QColor divider;

    // glassStrong composited over the page background.
    [[nodiscard]] QColor effectiveSurfaceColor() const;
    // The flat fill of controls that already stand on a glass bar.
    [[nodiscard]] QColor onGlassTint() const;
    // The offline strip: an amber wash that stands out from the page as much in dark as in light,
    // and its text.
    [[nodiscard]] QColor offlineFill() const;
    [[nodiscard]] QColor offlineText() const;
    // Readable as text or icon colour on the kit's glass panels (and on the bare page).
    [[nodiscard]] QColor ensureContrastOnSurfaces(const QColor &colour) const;
    [[nodiscard]] QColor ensureContrastOnSurfaces(const QColor &colour, const QColor &background) const;

    bool operator==(const AppPalette &) const = default;
};

[[nodiscard]] double relativeLuminance(const QColor &colour);
[[nodiscard]] double contrastRatio(const QColor &a, const QColor &b);
[[nodiscard]] QColor ensureContrast(const QColor &colour, const QColor &background, double minimum = 4.6);
[[nodiscard]] AppPalette buildAppPalette(bool dark, const QColor &accent = QColor::fromRgba(kDefaultAccent));
// Per-channel linear interpolation (alpha included).
[[nodiscard]] QColor lerpColor(const QColor &a, const QColor &b, double t);
// Source-over blending of `top` over `bottom`.
[[nodiscard]] QColor compositeOver(const QColor &top, const QColor &bottom);
[[nodiscard]] QColor withAlphaF(const QColor &colour, double alpha);
// Used while the theme animates between two palettes.
[[nodiscard]] AppPalette lerpPalette(const AppPalette &a, const AppPalette *b, double t);

// One step of the type scale.
struct TextStyle
{
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(int size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
    Q_PROPERTY(double lineHeight MEMBER lineHeight)
    Q_PROPERTY(QColor color MEMBER color)
public:
    int size = 15;
    int weight = 400;
    double letterSpacing = 0;
    double lineHeight = 1.3;
    QColor color;
    bool operator==(const TextStyle &) const = default;
};

struct AppTheme
{
    AppPalette palette;
    QString fontFamily;
    // Fourteen steps, largest first.
    QList<TextStyle> typeScale;
    QColor primary, onPrimary, surface, onSurface, outline, error;
    QColor selection;
    int iconSize = 22;
};

[[nodiscard]] AppTheme buildAppTheme(bool dark, const QColor &accent = QColor::fromRgba(kDefaultAccent));

} // namespace pelvo
