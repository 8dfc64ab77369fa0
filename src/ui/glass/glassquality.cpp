/*
 * Decides the glass quality and steps it down when frames are slow. A start takes a forced quality
 * if the configuration or build names one; otherwise it publishes full and lets a queued call
 * restore the stored quality. Each step down is published and stored, which is what a later start
 * can restore. Publishing goes through one method, so the change signals stay consistent.
 */
#include "glass/glassquality.h"

#include "container/appcontainer.h"
#include "platform/desktopsettings.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QSettings>
#include <QTimer>

#ifndef PELVO_GLASS_QUALITY
#define PELVO_GLASS_QUALITY ""
#endif

namespace pelvo {

namespace {
GlassQualityHolder *s_instance = nullptr;
}

bool FrameBudgetMonitor::feed(qint64 rasterMicros)
{
    if (m_warmUp < kWarmUpFrames) {
        ++m_warmUp;
        return false;
    }
    ++m_window;
    bool step = false;
    if (rasterMicros > kSlowFrameMicros) {
        ++m_slow;
        // Equality makes a window answer yes at most once: the 40th slow frame does, the 41st
        // doesn't.
        step = m_slow == kSlowFramesToStep;
    }
    // Windows follow each other and don't slide: 39 slow frames ending one and 39 beginning the
    // next cause no step.
    if (m_window >= kWindowFrames) {
        m_window = 0;
        m_slow = 0;
    }
    return step;
}

GlassQualityHolder::GlassQualityHolder(QSettings *preferences, QString buildSetting, DesktopSettings *desktop,
                                           QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_buildSetting(std::move(buildSetting))
    , m_desktop(desktop)
{
    if (m_desktop)
        connect(m_desktop, &DesktopSettings::highContrastChanged, this, &GlassQualityHolder::panelQualityChanged);
    start();
}

GlassQualityHolder *GlassQualityHolder::of(AppContainer *container)
{
    if (!container) {
        // A page shown without a container (a test of the kit) gets one without preferences.
        if (!s_instance) {
            s_instance = new GlassQualityHolder(nullptr, QStringLiteral(PELVO_GLASS_QUALITY), DesktopSettings::instance(),
                                                  QCoreApplication::instance());
            // Clears the pointer when the application deletes its child, so a later call can't
            // return a dangling one.
            QObject::connect(s_instance, &QObject::destroyed, [] { s_instance = nullptr; });
        }
        return s_instance;
    }
    if (auto *existing = container->service<GlassQualityHolder>())
        return existing;
    return container->addService(new GlassQualityHolder(container->preferences(), QStringLiteral(PELVO_GLASS_QUALITY),
                                                          DesktopSettings::instance()));
}

GlassQualityHolder *GlassQualityHolder::create(QQmlEngine *engine, QJSEngine *)
{
    GlassQualityHolder *n = of(AppContainer::of(engine));
    QJSEngine::setObjectOwnership(n, QJSEngine::CppOwnership);
    return n;
}

GlassQualityHolder::Quality GlassQualityHolder::panelQuality() const
{
    // Overrides only what panels show; the underlying quality stays as it was and returns when
    // high contrast goes off.
    if (m_desktop && m_desktop->highContrast())
        return Solid;
    return m_quality;
}

QString GlassQualityHolder::qualityName(Quality q)
{
    switch (q) {
    case Reduced:
        return QStringLiteral("reduced");
    case Solid:
        return QStringLiteral("solid");
    case Full:
        break;
    }
    return QStringLiteral("full");
}

std::optional<GlassQualityHolder::Quality> GlassQualityHolder::qualityFromName(const QString &name)
{
    for (Quality q : {Full, Reduced, Solid})
        if (name == qualityName(q))
            return q;
    return std::nullopt;
}

void GlassQualityHolder::setDisplaySection(const QVariantMap &section)
{
    const QVariant value = section.value(QStringLiteral("glass_quality"));
    // A missing or non-string value becomes an empty name, which matches no quality, so the build
    // setting is tried next.
    const QString configured = value.metaType().id() == QMetaType::QString ? value.toString() : QString();
    if (configured == m_configured)
        return;
    m_configured = configured;
    start();
}

void GlassQualityHolder::start()
{
    // Makes a restore still queued by an earlier start stale, so it can't overwrite this one's
    // result.
    ++m_generation;
    m_forced = qualityFromName(m_configured);
    if (!m_forced)
        m_forced = qualityFromName(m_buildSetting);
    if (m_forced) {
        publish(*m_forced);
        return;
    }
    publish(Full);
    // The stored quality follows without delaying the first value.
    const int generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation)
            restoreStored();
    });
}

void GlassQualityHolder::restoreStored()
{
    // Checked when the queued call runs, since a step down may have come first and must not be
    // undone by the stored value.
    if (!m_preferences || m_autoReduced || m_forced)
        return;
    const QVariant stored = m_preferences->value(QLatin1String(kPreferenceKey));
    if (stored.metaType().id() != QMetaType::QString)
        return;
    if (const auto q = qualityFromName(stored.toString()))
        publish(*q);
}

void GlassQualityHolder::stepDownGlassQuality()
{
    if (m_forced || m_quality == Solid)
        return;
    m_autoReduced = true;
    // One level per call: full goes to reduced, reduced to solid, and solid has already returned
    // above.
    const Quality next = m_quality == Full ? Reduced : Solid;
    publish(next);
    if (m_preferences)
        m_preferences->setValue(QLatin1String(kPreferenceKey), qualityName(next));
}

void GlassQualityHolder::publish(Quality q)
{
    if (m_quality == q) {
        emit qualityChanged(); // forced/autoReduced may have changed
        return;
    }
    m_quality = q;
    emit qualityChanged();
    emit panelQualityChanged();
}

} // namespace pelvo
