/*
 * Decides which notices the app shows from the remote config and the user's stored choices. The
 * free functions hold rules that depend on their arguments alone; NoticeCenter feeds them its
 * config, the snoozed version and the dismissed ids. User choices are written to the settings,
 * read back into the members and then announced through changed, so what is shown follows what is
 * stored.
 */
#include "config/notices.h"

#include "platform/externalurl.h"

#include <QSettings>

namespace pelvo {

QUrl updateLinkOf(const UpdateInfo &update)
{
    const QUrl download = ExternalUrl::parseWebLink(update.downloadUrl);
    return download.isEmpty() ? ExternalUrl::parseWebLink(update.storeUrl) : download;
}

UpdateRoute chooseUpdateRoute(const UpdateInfo &update)
{
    return updateLinkOf(update).isEmpty() ? UpdateRoute::none : UpdateRoute::browser;
}

bool shouldPromptUpdate(const UpdateInfo &update, bool snoozeKnown, const QString &snoozed)
{
    // The snoozed version is compared for equality, not order: after snoozing "2.1", a latest of
    // "2.2" prompts again.
    return !update.required && update.recommended && !update.latest.isEmpty() && snoozeKnown && snoozed != update.latest;
}

QList<Announcement> visibleAnnouncements(const QList<Announcement> &all, const QSet<QString> &dismissed)
{
    QList<Announcement> out;
    // A notice that is not dismissible stays visible even if its id is in the dismissed set.
    for (const auto &a : all)
        if (!a.dismissible || !dismissed.contains(a.id))
            out.append(a);
    return out;
}

QStringList withDismissed(QStringList stored, const QString &id)
{
    // Trims from the front, where the oldest ids are: 51 stored ids become 50, and the new one
    // makes 51 again.
    if (stored.size() > 50)
        stored = stored.mid(stored.size() - 50);
    stored.append(id);
    return stored;
}

NoticeCenter::NoticeCenter(QSettings *preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    readStored();
}

void NoticeCenter::readStored()
{
    // Without preferences nothing counts as snoozed or dismissed, yet the snooze is marked known,
    // so prompts can still appear.
    m_snoozed = m_preferences ? m_preferences->value(QLatin1String(kSnoozeKey)).toString() : QString();
    m_snoozeKnown = true;
    const QStringList ids = m_preferences ? m_preferences->value(QLatin1String(kDismissedKey)).toStringList() : QStringList();
    m_dismissed = QSet<QString>(ids.cbegin(), ids.cend());
}

void NoticeCenter::setConfig(const RemoteConfig &config)
{
    // An unchanged config emits nothing, so repeated fetches do not make the views re-read.
    if (config == m_config)
        return;
    m_config = config;
    emit changed();
}

NoticeCenter::Mode NoticeCenter::mode() const
{
    // Order matters: a required update wins over maintenance when both are set.
    if (m_config.update.required)
        return Mode::ForcedUpdate;
    if (m_config.maintenance.active)
        return Mode::Maintenance;
    return Mode::Content;
}

QVariantMap NoticeCenter::updateMap() const
{
    const UpdateInfo &u = m_config.update;
    return {{QStringLiteral("required"), u.required}, {QStringLiteral("recommended"), u.recommended},
            {QStringLiteral("latest"), u.latest}, {QStringLiteral("message"), u.message},
            {QStringLiteral("notes"), u.notes}};
}

bool NoticeCenter::promptVisible() const
{
    return mode() == Mode::Content && shouldPromptUpdate(m_config.update, m_snoozeKnown, m_snoozed);
}

QVariantList NoticeCenter::announcementCards() const
{
    if (mode() != Mode::Content)
        return {};
    const auto visible = visibleAnnouncements(m_config.announcements, m_dismissed);
    // The prompt takes one of two places: with three visible announcements, one card is made
    // beside a prompt and two without it.
    const qsizetype room = promptVisible() ? 1 : 2;
    QVariantList cards;
    for (qsizetype i = 0; i < visible.size() && i < room; ++i) {
        const Announcement &a = visible[i];
        cards.append(QVariantMap{{QStringLiteral("id"), a.id},
                                 {QStringLiteral("level"), int(a.level)},
                                 {QStringLiteral("title"), a.title},
                                 {QStringLiteral("body"), a.body},
                                 {QStringLiteral("dismissible"), a.dismissible}});
    }
    return cards;
}

void NoticeCenter::snoozeUpdate()
{
    // An empty version is not stored, as there would be nothing to compare later.
    if (!m_preferences || m_config.update.latest.isEmpty())
        return;
    m_preferences->setValue(QLatin1String(kSnoozeKey), m_config.update.latest);
    m_preferences->sync();
    readStored();
    emit changed();
}

void NoticeCenter::dismissAnnouncement(const QString &id)
{
    if (!m_preferences)
        return;
    // Starts from the stored list, not m_dismissed, because a set has no order and trimming needs
    // the oldest first.
    const QStringList stored = m_preferences->value(QLatin1String(kDismissedKey)).toStringList();
    m_preferences->setValue(QLatin1String(kDismissedKey), withDismissed(stored, id));
    m_preferences->sync();
    readStored();
    emit changed();
}

bool NoticeCenter::applyUpdate() const
{
    const QUrl link = updateLinkOf(m_config.update);
    return !link.isEmpty() && ExternalUrl::openExternalUrl(link);
}

void UpdateAction::run(NoticeCenter *center)
{
    // The busy flag also stops a second run triggered from a changed handler while the first is
    // under way.
    if (m_busy || !center)
        return;
    m_busy = true;
    emit changed();
    const bool opened = center->applyUpdate();
    m_busy = false;
    // An earlier failure stays shown until this attempt has its result.
    m_failed = !opened;
    emit changed();
}

} // namespace pelvo
