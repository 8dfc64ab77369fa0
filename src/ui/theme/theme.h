#pragma once

#include "theme/apppalette.h"
#include "theme/thememode.h"

#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
#include <QQuickItem>

namespace pelvo {

class AppContainer;
class DesktopSettings;

// The current theme for QML: the palette of the effective brightness (animated over 200 ms when it
// changes), the type scale, the kit's motion constants and the colour helpers.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::ThemeModeHolder *modeHolder READ modeHolder CONSTANT)
    Q_PROPERTY(pelvo::ThemeModeHolder::Mode mode READ mode WRITE setThemeMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QColor accentInput READ accentInput WRITE setAccentInput NOTIFY paletteChanged)
    Q_PROPERTY(pelvo::AppPalette palette READ palette NOTIFY paletteChanged)
    Q_PROPERTY(QList<pelvo::TextStyle> typeScale READ typeScale NOTIFY paletteChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(int motionDuration READ motionDuration NOTIFY motionChanged)
    Q_PROPERTY(int fadeDuration READ fadeDuration NOTIFY motionChanged)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled NOTIFY motionChanged)
    Q_PROPERTY(QList<qreal> easeOutCubic READ easeOutCubic CONSTANT)
    Q_PROPERTY(QList<qreal> springCurve READ springCurve CONSTANT)
    Q_PROPERTY(QList<qreal> pressCurve READ pressCurve CONSTANT)
    Q_PROPERTY(QColor errorRed READ errorRed CONSTANT)
    Q_PROPERTY(QColor successGreen READ successGreen CONSTANT)
    // The palette-dependent colours as properties: a binding on them follows a theme switch,
    // which a binding on a call of the helpers below does not (the call hides its palette).
    Q_PROPERTY(QColor errorOnSurfaces READ errorOnSurfaces NOTIFY paletteChanged)
    Q_PROPERTY(QColor successOnSurfaces READ successOnSurfaces NOTIFY paletteChanged)
    Q_PROPERTY(QColor glassTint READ onGlassTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceColor READ effectiveSurfaceColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor offlineFill READ offlineFill NOTIFY paletteChanged)
    Q_PROPERTY(QColor offlineText READ offlineText NOTIFY paletteChanged)

public:
    explicit Theme(ThemeModeHolder *modeHolder, DesktopSettings *desktop, QObject *parent = nullptr);

    // The app's one theme; its mode holder lives in the container when there is one.
    static Theme *instance();
    static Theme *create(QQmlEngine *, QJSEngine *);
    // Adds the icon font to the font database once; safe from any thread (a second caller waits
    // for the first).
    static void registerIconFont();

    ThemeModeHolder *modeHolder() const { return m_modeHolder; }
    ThemeModeHolder::Mode mode() const { return m_modeHolder ? m_modeHolder->mode() : ThemeModeHolder::System; }
    void setThemeMode(ThemeModeHolder::Mode mode)
    {
        if (m_modeHolder)
            m_modeHolder->setThemeMode(mode);
    }
    bool dark() const;
    QColor accentInput() const { return m_accent; }
    // A missing or invalid accent falls back to the default.
    void setAccentInput(const QColor &accent);
    const AppPalette &palette() const { return m_shown; }
    // The palette the theme is heading to (equal to palette() when no change animates).
    const AppPalette &targetPalette() const { return m_theme.palette; }
    QList<TextStyle> typeScale() const { return m_theme.typeScale; }
    QString fontFamily() const { return QStringLiteral("Inter"); }
    QString iconFontFamily() const { return QStringLiteral("Material Icons"); }
    bool animationsEnabled() const;
    int motionDuration() const { return animationsEnabled() ? 350 : 0; }
    int fadeDuration() const { return animationsEnabled() ? 220 : 0; }
    QList<qreal> easeOutCubic() const { return {0.215, 0.61, 0.355, 1.0, 1.0, 1.0}; }
    QList<qreal> springCurve() const { return {0.175, 0.885, 0.32, 1.275, 1.0, 1.0}; }
    QList<qreal> pressCurve() const { return {0.0, 0.0, 0.58, 1.0, 1.0, 1.0}; }
    QColor errorRed() const { return QColor::fromRgba(kErrorRed); }
    QColor successGreen() const { return QColor::fromRgba(kSuccessGreen); }
    QColor errorOnSurfaces() const { return onSurfaces(errorRed()); }
    QColor successOnSurfaces() const { return onSurfaces(successGreen()); }

    Q_INVOKABLE QColor ensureContrast(const QColor &colour, const QColor &background, double minimum = 4.6) const;
    Q_INVOKABLE QColor onSurfaces(const QColor &colour) const;
    Q_INVOKABLE QColor alpha(const QColor &colour, double alpha) const;
    Q_INVOKABLE QColor mix(const QColor &from, const QColor &to, double t) const;
    Q_INVOKABLE QColor over(const QColor &top, const QColor &bottom) const;
    Q_INVOKABLE QColor effectiveSurfaceColor() const { return m_shown.effectiveSurfaceColor(); }
    Q_INVOKABLE QColor onGlassTint() const { return m_shown.onGlassTint(); }
    QColor offlineFill() const { return m_shown.offlineFill(); }
    QColor offlineText() const { return m_shown.offlineText(); }
    Q_INVOKABLE pelvo::TextStyle textStyle(int step) const;

signals:
    void modeChanged();
    void darkChanged();
    void paletteChanged();
    void motionChanged();

private:
    void rebuild(bool animate);
    void followModeHolder();
    static ThemeModeHolder *containerModeHolder(AppContainer *container);

    QPointer<ThemeModeHolder> m_modeHolder;
    QPointer<DesktopSettings> m_desktop;
    QColor m_accent = QColor::fromRgba(kDefaultAccent);
    AppTheme m_theme;
    AppPalette m_from;
    AppPalette m_shown;
    bool m_lastDark = false;
    QVariantAnimation m_animation;
};

// The palette of the current theme (a lookup, never a rebuild).
[[nodiscard]] const AppPalette &paletteOf(const QQuickItem *view = nullptr);

} // namespace pelvo
