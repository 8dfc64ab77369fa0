#pragma once

#include <QObject>
#include <optional>
#include <QtQml/qqmlregistration.h>

class QSettings;

namespace pelvo {

// The user's appearance choice for the run. Starts at system; the stored choice is read right after
// start and applies only when the user has not picked one in the meantime.
class ThemeModeHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by Theme")
    Q_PROPERTY(pelvo::ThemeModeHolder::Mode mode READ mode NOTIFY modeChanged)

public:
    enum Mode { System, Light, Dark };
    Q_ENUM(Mode)

    static constexpr auto kPreferenceKey = "pelvo.theme_mode";

    explicit ThemeModeHolder(QSettings *preferences, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    bool chosenByUser() const { return m_chosen; }

    // The profile's appearance choice: applies at once and is stored without waiting.
    Q_INVOKABLE void setThemeMode(pelvo::ThemeModeHolder::Mode mode);

    [[nodiscard]] static QString modeName(Mode mode);
    [[nodiscard]] static std::optional<Mode> modeFromName(const QString &name);

signals:
    void modeChanged();

private:
    void restore();
    void publish(Mode mode);

    QSettings *m_preferences = nullptr;
    Mode m_mode = System;
    bool m_chosen = false;
};

} // namespace pelvo
