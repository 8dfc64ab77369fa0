/*
 * Gathers what the staff pages share: access to staff data, the user and the branches, translated
 * texts, and rows for the permission and branch pickers. of() builds the bundle from the
 * container; some members are taken once, while the user, the branches and the selected branch sit
 * behind functions that ask the container at each call. The text helpers build on t(), which gives
 * back the key when there is no translator. The two view functions turn their arguments into lists
 * of maps and change nothing.
 */
#include "staffcontext.h"

#include "i18n/numbers.h"
#include "api/apierror.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "navigation/navigator.h"
#include "providers/branchlistholder.h"
#include "providers/selectedbranchholder.h"
#include "providers/stafflistholder.h"
#include "repositories/staff/staffrepository.h"
#include "staffcredentials.h"
#include "staffservices.h"

#include <QLocale>
#include <QRegularExpression>

namespace pelvo {

StaffContext StaffContext::of(AppContainer *container)
{
    StaffContext c;
    // The functions below can outlive the container, so they hold a guarded pointer and give an
    // empty answer, or do nothing, once it is gone. The container passed in must not be null, as
    // it is used right away.
    QPointer<AppContainer> guard(container);
    c.repository = container->staffRepository();
    c.staffList = container->staffList();
    c.translator = container->translator();
    c.presenter = StaffServices::of(container)->presenter();
    // Asked at each call, so a later change of user is seen without building a new context.
    c.user = [guard] { return guard ? guard->currentUser() : std::nullopt; };
    c.branches = [guard] { return guard ? guard->branchList()->branches() : QList<Branch>(); };
    c.selectedBranchId = [guard] { return guard ? guard->selectedBranch()->branchId() : std::nullopt; };
    c.openActivity = [guard](const QString &memberId) {
        if (!guard)
            return;
        // The log's own page narrows itself to the member named in its arguments.
        guard->navigator()->push(QStringLiteral("ActivityRoute"), {{QStringLiteral("actorId"), memberId}});
    };
    return c;
}

QString StaffContext::t(const QString &key, const QVariantMap &args) const
{
    return translator ? translator->t(key, args) : key;
}

QString StaffContext::errorText(const ApiError &error) const
{
    static const QHash<QString, QString> own = {
        {QStringLiteral("forbidden"), QStringLiteral("staff.errors.forbidden")},
        {QStringLiteral("invalid_email"), QStringLiteral("staff.errors.invalid_email")},
        {QStringLiteral("invalid_branches"), QStringLiteral("staff.errors.invalid_branches")},
        {QStringLiteral("invalid_role"), QStringLiteral("staff.errors.invalid_role")},
        {QStringLiteral("cannot_modify_self"), QStringLiteral("staff.errors.self")},
        {QStringLiteral("not_found"), QStringLiteral("staff.errors.not_found")},
        {QStringLiteral("invalid_permissions"), QStringLiteral("staff.errors.invalid_permissions")},
    };
    // These texts apply only to errors that came from the server. A code outside the table falls
    // through to the common texts.
    if (error.isServerError() && own.contains(error.code()))
        return t(own.value(error.code()));
    if (translator)
        return errorMessage(error, *translator);
    return errorMessage(error);
}

QString StaffContext::roleLabel(Role role) const
{
    return t(staff::roleLabelKey(role));
}

QString StaffContext::roleLabel(const StaffMember &member) const
{
    if (member.roleKnown())
        return roleLabel(member.role());
    // A member whose role is neither known nor named gets a dash, so the label is not left blank.
    if (member.roleText().isEmpty())
        return QStringLiteral("—");
    const QString key = QStringLiteral("staff.roles.") + member.roleText();
    const QString text = t(key);
    // Getting the key back means no text was found, so the raw role is shown: "chef" looks up
    // "staff.roles.chef" and, if that comes back as it is, appears as "chef".
    return text == key ? member.roleText() : text;
}

QString StaffContext::dateTimeText(const QDateTime &when) const
{
    if (!when.isValid())
        return {};
    // Turkish is the language used when there is no translator, here and in permissionGroupsView.
    const QString language = translator ? translator->language() : QStringLiteral("tr");
    // The long date without its weekday, the month abbreviated, then the time.
    return formatDateTimeBySkeleton(when, QStringLiteral("yMMMd"), language) + QLatin1Char(' ')
        + formatTimeByPattern(when, QStringLiteral("HH:mm"), language);
}

namespace staff {

QVariantList permissionGroupsView(const StaffContext &context, PermissionSet selected, bool enabled)
{
    QVariantList groups;
    // Upper case by the language's rules: Turkish "servis" is "SERVİS".
    const QLocale locale(context.translator ? context.translator->language() : QStringLiteral("tr"));
    for (const PermissionGroup &g : permissionGroups()) {
        QVariantList rows;
        for (Permission p : g.permissions) {
            // An implied permission shows as on but cannot be switched, and its hint says that it
            // is implied. This holds whether or not the selected set contains it. With enabled
            // false the rows stay in the list but none is interactive.
            const bool implied = isImpliedBySelection(p, selected);
            const QString key = permissionTextKey(p);
            rows.append(QVariantMap{{QStringLiteral("permission"), int(p)},
                                    {QStringLiteral("key"), key},
                                    {QStringLiteral("label"), context.t(QStringLiteral("perms.") + key)},
                                    {QStringLiteral("hint"), implied ? context.t(QStringLiteral("staff.perm_implied"))
                                                                     : context.t(QStringLiteral("perms_hint.") + key)},
                                    {QStringLiteral("on"), implied || selected.contains(p)},
                                    {QStringLiteral("implied"), implied},
                                    {QStringLiteral("interactive"), enabled && !implied}});
        }
        groups.append(QVariantMap{{QStringLiteral("key"), g.key},
                                  {QStringLiteral("heading"), locale.toUpper(context.t(QStringLiteral("perm_groups.") + g.key))},
                                  {QStringLiteral("rows"), rows}});
    }
    return groups;
}

// Rows follow the order of the offered branches. A selected id that is not among them gets no row,
// so a caller that rebuilt the selection from these rows alone would lose it.
QVariantList branchChoicesView(const QList<Branch> &offered, const QStringList &selected)
{
    QVariantList out;
    for (const Branch &b : offered)
        out.append(QVariantMap{{QStringLiteral("id"), b.id()}, {QStringLiteral("name"), b.name()},
                               {QStringLiteral("selected"), selected.contains(b.id())}});
    return out;
}

} // namespace staff

} // namespace pelvo
