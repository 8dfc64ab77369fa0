#pragma once

#include "config/remoteconfig.h"
#include "i18n/translator.h"
#include "realtime/realtimeevent.h"
#include "providers/muteflagholder.h"
#include "records/session.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pelvo {

class AppContainer;

// One section of the navigation shell, as the route table describes it.
struct ShellSection {
    QString route;
    QString labelKey;
    QString icon;
    QString selectedIcon;
    QUrl page;

    bool operator==(const ShellSection &) const = default;
};

// The sections a user sees, in order, from the route table: each child of the shell with a section
// that the user may open and whose flag is on; floor first, the kitchen first for kitchen-only
// staff, profile always.
[[nodiscard]] QList<ShellSection> shellSectionsFor(const std::optional<AppUser> &user, const RemoteConfig &config);
// The ready toast's text for a prep event, or none when it shows nothing.
[[nodiscard]] std::optional<QString> readyToastText(const RealtimeEvent &event, const Translator &translator);

// What the navigation shell shows: the sections, the selected one (kept by route, so a change of
// permissions or flags that keeps it keeps the selection), the header and the user badge.
class ShellViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariantList sections READ sectionMaps NOTIFY sectionsChanged)
    // Every section the shell can show, in order, whatever the user may see now.
    Q_PROPERTY(QVariantList pages READ pageMaps CONSTANT)
    Q_PROPERTY(QString selectedRoute READ selectedRoute NOTIFY selectionChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString tenantName READ tenantName NOTIFY userChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    Q_PROPERTY(QString roleKey READ roleKey NOTIFY userChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)

public:
    explicit ShellViewModel(QObject *parent = nullptr);

    // Follows the container's session, configuration, ready switch and events. Made from QML,
    // the model takes its engine's container by itself.
    void setContainer(AppContainer *container);
    void classBegin() override;
    void componentComplete() override {}

    // Inputs; the container sets them when there is one.
    void setUser(const std::optional<AppUser> &user);
    void setConfig(const RemoteConfig &config);
    void setReadyMute(MuteFlagHolder *mute) { m_readyMute = mute; }
    void setTranslator(Translator *translator) { m_translator = translator; }

    QList<ShellSection> sections() const { return m_sections; }
    QVariantList sectionMaps() const;
    QVariantList pageMaps() const;
    static QVariantList sectionMapsOf(const QList<ShellSection> &sections);
    QString selectedRoute() const { return m_selected; }
    int selectedIndex() const;
    QString tenantName() const { return m_user ? m_user->tenant().name() : QString(); }
    QString userName() const { return m_user ? m_user->name() : QString(); }
    QString roleKey() const;
    bool hasUser() const { return m_user.has_value(); }

    Q_INVOKABLE void select(int index);
    // Every realtime event passes here; floor staff get the ready toast.
    void onRealtimeEvent(const RealtimeEvent &event);

signals:
    void sectionsChanged();
    void selectionChanged();
    void userChanged();
    // Shown as a success toast; `chime` unless the ready sound is muted.
    void readyToast(const QString &text, bool chime);

private:
    void rebuild();

    std::optional<AppUser> m_user;
    RemoteConfig m_config;
    QList<ShellSection> m_sections;
    QString m_selected;
    QPointer<MuteFlagHolder> m_readyMute;
    QPointer<Translator> m_translator;
    QPointer<AppContainer> m_container;
};

} // namespace pelvo
