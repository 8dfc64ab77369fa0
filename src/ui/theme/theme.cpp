/*
 * Keeps the one theme the interface shares and tells listeners when it changes. A change of mode,
 * desktop preference or accent ends in rebuild, which puts the target into m_theme and either
 * jumps to it or fades m_shown towards it. Text styles come from m_theme, so they take their new
 * colours at once, while onSurfaces follows the fade. The application object has to exist before
 * instance is first called, as it becomes the theme's parent.
 */
#include "theme/theme.h"

#include "container/appcontainer.h"
#include "platform/desktopsettings.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QJSEngine>

namespace pelvo {

namespace {
Theme *s_theme = nullptr;
const auto kIconFont = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
} // namespace

Theme::Theme(ThemeModeHolder *modeHolder, DesktopSettings *desktop, QObject *parent)
    : QObject(parent)
    , m_modeHolder(modeHolder)
    , m_desktop(desktop)
{
    m_lastDark = dark();
    m_theme = buildAppTheme(m_lastDark, m_accent);
    m_shown = m_theme.palette;
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        m_shown = lerpPalette(m_from, &m_theme.palette, t.toDouble());
        emit paletteChanged();
    });
    followModeHolder();
    if (m_desktop) {
        connect(m_desktop, &DesktopSettings::prefersDarkChanged, this, [this] { rebuild(true); });
        connect(m_desktop, &DesktopSettings::animationsEnabledChanged, this, &Theme::motionChanged);
    }
}

// Has to run again whenever m_modeHolder is replaced, as the connection belongs to the holder of
// that moment.
void Theme::followModeHolder()
{
    if (!m_modeHolder)
        return;
    connect(m_modeHolder, &ThemeModeHolder::modeChanged, this, [this] {
        emit modeChanged();
        rebuild(true);
    });
}

// Looks for the container's holder first and makes one only when there is none. A new one is
// handed to the container or, without a container, parented to the application.
ThemeModeHolder *Theme::containerModeHolder(AppContainer *container)
{
    ThemeModeHolder *holder = container ? container->service<ThemeModeHolder>() : nullptr;
    if (!holder) {
        holder = new ThemeModeHolder(container ? container->preferences() : nullptr);
        if (container)
            container->addService(holder);
        else
            holder->setParent(QCoreApplication::instance());
    }
    return holder;
}

void Theme::registerIconFont()
{
    // The icon font is installed as TrueType, WOFF and WOFF2 under one family, and the file
    // registered last is the one used: registering the TrueType file keeps every font size from
    // unpacking WOFF2 again.
    static const bool added = QFontDatabase::addApplicationFont(kIconFont) >= 0;
    Q_UNUSED(added);
}

Theme *Theme::instance()
{
    if (s_theme)
        return s_theme;
    registerIconFont();
    s_theme = new Theme(containerModeHolder(nullptr), DesktopSettings::instance(), QCoreApplication::instance());
    // The application deletes the theme as its child; clearing the pointer lets a later call build
    // a new one instead of returning a dead object.
    QObject::connect(s_theme, &QObject::destroyed, [] { s_theme = nullptr; });
    return s_theme;
}

Theme *Theme::create(QQmlEngine *engine, QJSEngine *)
{
    Theme *theme = instance();
    // The theme outlives a container (tests start the app twice): the mode comes from the
    // engine's container's holder and preferences.
    AppContainer *container = AppContainer::of(engine);
    ThemeModeHolder *holder = container ? container->service<ThemeModeHolder>() : nullptr;
    if (!theme->m_modeHolder || (container && theme->m_modeHolder != holder)) {
        // Without the disconnect the old holder would go on triggering rebuilds.
        if (theme->m_modeHolder)
            theme->m_modeHolder->disconnect(theme);
        theme->m_modeHolder = holder ? holder : containerModeHolder(container);
        theme->followModeHolder();
        emit theme->modeChanged();
        theme->rebuild(false);
    }
    // Left to itself the engine could take ownership and delete an object that instance still
    // hands out.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

bool Theme::dark() const
{
    switch (m_modeHolder ? m_modeHolder->mode() : ThemeModeHolder::System) {
    case ThemeModeHolder::Light:
        return false;
    case ThemeModeHolder::Dark:
        return true;
    case ThemeModeHolder::System:
        break;
    }
    // A missing holder counts as System, and System without desktop settings means light.
    return m_desktop && m_desktop->prefersDark();
}

bool Theme::animationsEnabled() const
{
    return !m_desktop || m_desktop->animationsEnabled();
}

void Theme::setAccentInput(const QColor &accent)
{
    // Converted to RGB before comparing, because QColor equality also compares the colour spec.
    const QColor next = accent.isValid() ? accent.toRgb() : QColor::fromRgba(kDefaultAccent);
    if (next == m_accent)
        return;
    m_accent = next;
    rebuild(false);
}

void Theme::rebuild(bool animate)
{
    const bool isDark = dark();
    const AppTheme next = buildAppTheme(isDark, m_accent);
    // A mode change can lead to the same colours, as from System to Dark on a dark desktop; there
    // is then nothing to fade or announce.
    if (next.palette == m_theme.palette)
        return;
    // The fade starts from what is on screen, not from the last target, so a change during a fade
    // goes on without a jump. This has to be set before the animation starts, as its values blend
    // from m_from.
    m_from = m_shown;
    m_theme = next;
    if (isDark != m_lastDark) {
        m_lastDark = isDark;
        emit darkChanged();
    }
    m_animation.stop();
    if (animate && animationsEnabled()) {
        m_animation.setDuration(200);
        m_animation.start();
    } else {
        m_shown = m_theme.palette;
        emit paletteChanged();
    }
}

QColor Theme::ensureContrast(const QColor &colour, const QColor &background, double minimum) const
{
    // The qualification is needed: the member hides the free function, and an unqualified call
    // would call itself.
    return pelvo::ensureContrast(colour, background, minimum);
}

QColor Theme::onSurfaces(const QColor &colour) const
{
    return m_shown.ensureContrastOnSurfaces(colour);
}

QColor Theme::alpha(const QColor &colour, double a) const
{
    return withAlphaF(colour, a);
}

QColor Theme::mix(const QColor &from, const QColor &to, double t) const
{
    return lerpColor(from, to, t);
}

QColor Theme::over(const QColor &top, const QColor &bottom) const
{
    return compositeOver(top, bottom);
}

TextStyle Theme::textStyle(int step) const
{
    // Steps count from 1, and those out of range take the nearest end: 0 gives the first style and
    // 99 the fourteenth.
    return m_theme.typeScale.value(std::clamp(step, 1, int(m_theme.typeScale.size())) - 1);
}

const AppPalette &paletteOf(const QQuickItem *)
{
    // The item is not consulted: the one shared theme answers, and the first call creates it.
    return Theme::instance()->palette();
}

} // namespace pelvo
