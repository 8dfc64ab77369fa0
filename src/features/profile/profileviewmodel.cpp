/*
 * Feeds the profile page from a kept copy of the current user and from the mute flag behind the
 * ready sound. The container's signals drive it: attached() connects them and pulls the first
 * values, and refreshUser() replaces the copy and announces it. The getters work out their answers
 * from that copy on each call, so one userChanged is enough to renew names, role and links. Writes
 * go the other way, straight to the mute holder or the auth controller. The static helpers depend
 * on no instance.
 */
#include "profileviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/muteflagholder.h"
#include "records/enums.h"
#include "session/access.h"
#include "session/authcontroller.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace pelvo {

ProfileViewModel::ProfileViewModel(QObject *parent) : ViewModelBase(parent) {}

void ProfileViewModel::attached(AppContainer *container)
{
    connect(container, &AppContainer::currentUserChanged, this, &ProfileViewModel::refreshUser);
    if (MuteFlagHolder *mute = container->readyMute())
        connect(mute, &MuteFlagHolder::mutedChanged, this, &ProfileViewModel::readySoundChanged);
    // The signals report only later changes, so the present user and sound state are published
    // once by hand.
    refreshUser();
    emit readySoundChanged();
}

void ProfileViewModel::refreshUser()
{
    // Without a container the user counts as signed out.
    std::optional<AppUser> next = m_container ? m_container->currentUser() : std::nullopt;
    // An equal user ends here, which spares the page from rebuilding its links and texts.
    if (next == m_user)
        return;
    // Stored before the signal, because directly connected listeners read the getters again while
    // it is being emitted.
    m_user = std::move(next);
    emit userChanged();
}

QString ProfileViewModel::roleKey() const
{
    if (!m_user)
        return {};
    // The member name: "roles.waiter", "roles.owner", ...
    return QStringLiteral("roles.") + enumName(m_user->role());
}

QVariantList ProfileViewModel::manageLinks() const
{
    // The page reads these entries by key, so a renamed key must be changed there too.
    QVariantList out;
    for (const ProfileLink &link : linksFor(m_user))
        out.append(QVariantMap{{QStringLiteral("labelKey"), link.labelKey},
                               {QStringLiteral("icon"), link.icon},
                               {QStringLiteral("color"), link.color},
                               {QStringLiteral("route"), link.route}});
    return out;
}

bool ProfileViewModel::showReadySound() const
{
    return hasPermission(m_user, Permission::floor);
}

bool ProfileViewModel::readySoundOn() const
{
    MuteFlagHolder *mute = m_container ? m_container->readyMute() : nullptr;
    // The flag is inverted: muted means off. With no mute holder the switch reads on, and
    // setReadySound() does nothing.
    return mute ? !mute->muted() : true;
}

bool ProfileViewModel::showSecurity() const
{
    return m_user && (m_user->role() == Role::owner || m_user->role() == Role::manager);
}

bool ProfileViewModel::isOwner() const
{
    return m_user && m_user->role() == Role::owner;
}

void ProfileViewModel::setReadySound(bool on)
{
    // Emits nothing itself; the switch follows through the holder's mutedChanged, connected in
    // attached().
    if (MuteFlagHolder *mute = m_container ? m_container->readyMute() : nullptr)
        mute->setMuted(!on);
}

void ProfileViewModel::logOut()
{
    // Leaves m_user alone; the page changes once the container reports a different user.
    if (AuthController *auth = m_container ? m_container->authController() : nullptr)
        auth->logOut();
}

QVariantList ProfileViewModel::themeOptions()
{
    QVariantList out;
    for (int mode = 0; mode < 3; ++mode)
        out.append(QVariantMap{{QStringLiteral("value"), mode}, {QStringLiteral("labelKey"), themeLabelKey(mode)}});
    return out;
}

QString ProfileViewModel::themeLabelKey(int mode)
{
    // Any value but 1 and 2 gets the system label, so 0 and 7 give the same key.
    switch (mode) {
    case 1:
        return QStringLiteral("profile.theme_light");
    case 2:
        return QStringLiteral("profile.theme_dark");
    default:
        return QStringLiteral("profile.theme_system");
    }
}

QString ProfileViewModel::languageNativeName(const QString &code)
{
    for (const QVariant &option : Translator::languageOptions()) {
        const QVariantMap entry = option.toMap();
        if (entry.value(QStringLiteral("value")).toString() == code)
            return entry.value(QStringLiteral("label")).toString();
    }
    return code;
}

QString ProfileViewModel::initialsOf(const QString &name)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(space, Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < parts.size() && i < 2; ++i) {
        const QString &part = parts[i];
        // Cutting at a grapheme boundary keeps a letter with its combining accent, or a surrogate
        // pair, whole. "ana maria lopez" gives "AM": the third word is never reached.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part);
        const qsizetype end = finder.toNextBoundary();
        out += part.left(end > 0 ? end : part.size()).toUpper();
    }
    return out;
}

QList<ProfileLink> ProfileViewModel::linksFor(const std::optional<AppUser> &user)
{
    // The role is read directly below, so an empty user must leave first.
    if (!user)
        return {};
    auto can = [&user](Permission p) { return hasPermission(user, p); };
    const bool owner = user->role() == Role::owner;
    struct Row {
        bool shown;
        ProfileLink link;
    };
    // Row order is display order. Branches depends on the owner role, the others on permissions,
    // and receivables needs just one of its three: a non-owner with only the history permission
    // gets history and receivables.
    const Row rows[] = {
        {can(Permission::staffManage), {QStringLiteral("staff.title"), QStringLiteral("group"), QStringLiteral("accent"), QStringLiteral("StaffRoute")}},
        {can(Permission::tablesManage), {QStringLiteral("tables_admin.title"), QStringLiteral("table_restaurant"), QStringLiteral("#2FB67C"), QStringLiteral("TablesAdminRoute")}},
        {owner, {QStringLiteral("branches.title"), QStringLiteral("store"), QStringLiteral("#3E7BFA"), QStringLiteral("BranchesRoute")}},
        {can(Permission::history), {QStringLiteral("history.title"), QStringLiteral("receipt_long"), QStringLiteral("#F2A93B"), QStringLiteral("HistoryRoute")}},
        {can(Permission::reviews), {QStringLiteral("reviews.title"), QStringLiteral("reviews"), QStringLiteral("#3E7BFA"), QStringLiteral("ReviewsRoute")}},
        {can(Permission::billsClose) || can(Permission::history) || can(Permission::reports),
         {QStringLiteral("receivables.title"), QStringLiteral("account_balance_wallet"), QStringLiteral("#F2A93B"), QStringLiteral("ReceivablesRoute")}},
        {can(Permission::settingsPayments), {QStringLiteral("settings.title"), QStringLiteral("tune"), QStringLiteral("accent"), QStringLiteral("BusinessSettingsRoute")}},
        {can(Permission::audit), {QStringLiteral("activity.title"), QStringLiteral("history"), QStringLiteral("textSecondary"), QStringLiteral("ActivityRoute")}},
    };
    QList<ProfileLink> out;
    for (const Row &row : rows)
        if (row.shown)
            out.append(row.link);
    return out;
}

} // namespace pelvo
