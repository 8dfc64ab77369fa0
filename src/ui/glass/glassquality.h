#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QSettings;
class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;

class DesktopSettings;

// Counts slow frames after a warm-up; answers yes on the 40th slow frame of a 120-frame window.
class FrameBudgetMonitor
{
public:
    static constexpr int kWarmUpFrames = 60;
    static constexpr int kWindowFrames = 120;
    static constexpr int kSlowFramesToStep = 40;
    static constexpr qint64 kSlowFrameMicros = 20000;

    [[nodiscard]] bool feed(qint64 rasterMicros);

    int warmUpSeen() const { return m_warmUp; }
    int windowFrames() const { return m_window; }
    int slowFrames() const { return m_slow; }

private:
    int m_warmUp = 0;
    int m_window = 0;
    int m_slow = 0;
};

// The glass quality of the run. A quality forced by the configuration or the build wins; otherwise
// the last quality the governor chose is restored, unless the governor already stepped down.
class GlassQualityHolder : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Glass)
    QML_SINGLETON
    Q_PROPERTY(pelvo::GlassQualityHolder::Quality quality READ quality NOTIFY qualityChanged)
    Q_PROPERTY(pelvo::GlassQualityHolder::Quality panelQuality READ panelQuality NOTIFY panelQualityChanged)
    Q_PROPERTY(bool forced READ isForced NOTIFY qualityChanged)
    Q_PROPERTY(bool autoReduced READ autoReduced NOTIFY qualityChanged)

public:
    enum Quality { Full, Reduced, Solid };
    Q_ENUM(Quality)

    static constexpr auto kPreferenceKey = "pelvo.glass_quality";

    GlassQualityHolder(QSettings *preferences, QString buildSetting, DesktopSettings *desktop,
                         QObject *parent = nullptr);

    // The container's, made on first use.
    static GlassQualityHolder *of(AppContainer *container);
    static GlassQualityHolder *create(QQmlEngine *engine, QJSEngine *);

    Quality quality() const { return m_quality; }
    // What a glass panel uses: solid under the desktop's high-contrast setting.
    Quality panelQuality() const;
    bool isForced() const { return m_forced.has_value(); }
    bool autoReduced() const { return m_autoReduced; }

    // The configuration's "display" section; the holder starts over only when its
    // "glass_quality" value changes.
    Q_INVOKABLE void setDisplaySection(const QVariantMap &section);
    Q_INVOKABLE void stepDownGlassQuality();

    [[nodiscard]] static QString qualityName(Quality q);
    [[nodiscard]] static std::optional<Quality> qualityFromName(const QString &name);

signals:
    void qualityChanged();
    void panelQualityChanged();

private:
    void start();
    void restoreStored();
    void publish(Quality q);

    QSettings *m_preferences = nullptr;
    QString m_buildSetting;
    QPointer<DesktopSettings> m_desktop;
    QString m_configured;
    std::optional<Quality> m_forced;
    Quality m_quality = Full;
    bool m_autoReduced = false;
    int m_generation = 0;
};

} // namespace pelvo
