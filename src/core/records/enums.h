#pragma once

#include "textform.h"

#include <QJsonArray>
#include <QMetaEnum>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

// Each enumeration lives in a holder namespace registered for QML under the enumeration's own name
// (QML writes Role.owner); C++ uses the alias (pelvo::Role::owner).
// Who a user is in the company; a text naming no role reads as waiter.
namespace RoleEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(Role)
enum class Value { owner, manager, waiter, kitchen, custom };
Q_ENUM_NS(Value)
} // namespace RoleEnum
using Role = RoleEnum::Value;

// The sixteen permissions, in canonical order.
namespace PermissionEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(Permission)
enum class Value { floor, billsClose, itemsCancel, billsDiscount, billsComp, billsWriteoff, billsReopen, history, menuManage, tablesManage, staffManage, reports, audit, reviews, kitchen, settingsPayments };
Q_ENUM_NS(Value)
} // namespace PermissionEnum
using Permission = PermissionEnum::Value;

namespace PasswordChangeReasonEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(PasswordChangeReason)
enum class Value { firstLogin, expired };
Q_ENUM_NS(Value)
} // namespace PasswordChangeReasonEnum
using PasswordChangeReason = PasswordChangeReasonEnum::Value;

// The variants of AuthState.
namespace AuthStateKindEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AuthStateKind)
enum class Value { restoring, signedOut, mustChangePassword, totpRequired, signedIn };
Q_ENUM_NS(Value)
} // namespace AuthStateKindEnum
using AuthStateKind = AuthStateKindEnum::Value;

// The variants of LoginOutcome.
namespace LoginOutcomeKindEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(LoginOutcomeKind)
enum class Value { signedIn, passwordChangeRequired, totpRequired };
Q_ENUM_NS(Value)
} // namespace LoginOutcomeKindEnum
using LoginOutcomeKind = LoginOutcomeKindEnum::Value;

namespace TableStatusEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(TableStatus)
enum class Value { free, occupied, attention };
Q_ENUM_NS(Value)
} // namespace TableStatusEnum
using TableStatus = TableStatusEnum::Value;

namespace TableStateEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(TableState)
enum class Value { free, occupied, attention };
Q_ENUM_NS(Value)
} // namespace TableStateEnum
using TableState = TableStateEnum::Value;

namespace RealtimeStatusEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(RealtimeStatus)
enum class Value { connecting, connected, offline };
Q_ENUM_NS(Value)
} // namespace RealtimeStatusEnum
using RealtimeStatus = RealtimeStatusEnum::Value;

namespace AnnouncementLevelEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AnnouncementLevel)
enum class Value { info, warning, critical };
Q_ENUM_NS(Value)
} // namespace AnnouncementLevelEnum
using AnnouncementLevel = AnnouncementLevelEnum::Value;

// Remote feature flags.
namespace FeatureEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(Feature)
enum class Value { floorOpenBill, kitchenTab, menuManagement, orderLeaveConfirm, reportsExport, reportsTab, reviews, splitPayment };
Q_ENUM_NS(Value)
} // namespace FeatureEnum
using Feature = FeatureEnum::Value;

namespace UpdateRouteEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(UpdateRoute)
enum class Value { none, store, browser, inApp };
Q_ENUM_NS(Value)
} // namespace UpdateRouteEnum
using UpdateRoute = UpdateRouteEnum::Value;

namespace ActivityToneEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ActivityTone)
enum class Value { neutral, info, warn, danger };
Q_ENUM_NS(Value)
} // namespace ActivityToneEnum
using ActivityTone = ActivityToneEnum::Value;

namespace HistoryPeriodEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(HistoryPeriod)
enum class Value { all, today, yesterday, last7, last30, custom };
Q_ENUM_NS(Value)
} // namespace HistoryPeriodEnum
using HistoryPeriod = HistoryPeriodEnum::Value;

namespace PrepStatusEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(PrepStatus)
enum class Value { queued, preparing, ready, served };
Q_ENUM_NS(Value)
} // namespace PrepStatusEnum
using PrepStatus = PrepStatusEnum::Value;

// Station of a kitchen ticket line; unknown texts read as kitchen.
namespace StationEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(Station)
enum class Value { kitchen, bar, none };
Q_ENUM_NS(Value)
} // namespace StationEnum
using Station = StationEnum::Value;

// Preparation station of a menu category; unknown texts read as kitchen.
namespace PrepStationEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(PrepStation)
enum class Value { kitchen, bar, none };
Q_ENUM_NS(Value)
} // namespace PrepStationEnum
using PrepStation = PrepStationEnum::Value;

// Wire "void" is voided; any text but closed and void is open.
namespace BillStatusEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(BillStatus)
enum class Value { open, closed, voided };
Q_ENUM_NS(Value)
} // namespace BillStatusEnum
using BillStatus = BillStatusEnum::Value;

namespace ReportExportEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ReportExport)
enum class Value { excel, pdf, endOfDay, productsCsv };
Q_ENUM_NS(Value)
} // namespace ReportExportEnum
using ReportExport = ReportExportEnum::Value;

namespace ReportPresetEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ReportPreset)
enum class Value { today, yesterday, last7, last30, custom };
Q_ENUM_NS(Value)
} // namespace ReportPresetEnum
using ReportPreset = ReportPresetEnum::Value;

namespace ReportRangeErrorEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ReportRangeError)
enum class Value { future, tooLong };
Q_ENUM_NS(Value)
} // namespace ReportRangeErrorEnum
using ReportRangeError = ReportRangeErrorEnum::Value;

namespace ReviewStatusEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ReviewStatus)
enum class Value { visible, hidden };
Q_ENUM_NS(Value)
} // namespace ReviewStatusEnum
using ReviewStatus = ReviewStatusEnum::Value;

namespace ReviewTargetEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ReviewTarget)
enum class Value { all, cafe, product };
Q_ENUM_NS(Value)
} // namespace ReviewTargetEnum
using ReviewTarget = ReviewTargetEnum::Value;

namespace CloseNeedEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(CloseNeed)
enum class Value { none, overpay, shortReason, shortForbidden, changeNeedsCash };
Q_ENUM_NS(Value)
} // namespace CloseNeedEnum
using CloseNeed = CloseNeedEnum::Value;

// Generic helpers over every enumeration above.
template<class E> [[nodiscard]] QString enumTypeName()
{
    const QMetaObject *mo = qt_getEnumMetaObject(E{});
    const int i = mo->indexOfClassInfo("QML.Element");
    return QString::fromLatin1(i >= 0 ? mo->classInfo(i).value() : mo->className());
}

template<class E> [[nodiscard]] QString enumName(E e)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(e)));
}

// The text form: type name, dot, member ("TableStatus.attention").
template<class E> [[nodiscard]] QString enumText(E e)
{
    return enumTypeName<E>() + QLatin1Char('.') + enumName(e);
}

template<class E> [[nodiscard]] QList<E> enumMembers()
{
    const QMetaEnum me = QMetaEnum::fromType<E>();
    QList<E> out;
    out.reserve(me.keyCount());
    for (int i = 0; i < me.keyCount(); ++i)
        out.append(static_cast<E>(me.value(i)));
    return out;
}

// Read by name: the first member, in declared order, whose name equals the text exactly.
template<class E> [[nodiscard]] std::optional<E> enumFromName(QStringView text)
{
    const QMetaEnum me = QMetaEnum::fromType<E>();
    for (int i = 0; i < me.keyCount(); ++i) {
        if (text == QLatin1StringView(me.key(i)))
            return static_cast<E>(me.value(i));
    }
    return std::nullopt;
}
template<class E> [[nodiscard]] E enumFromName(QStringView text, E fallback)
{
    return enumFromName<E>(text).value_or(fallback);
}

// Wire texts: the member name, except where the service spells a member differently.
template<class E> [[nodiscard]] QString wireText(E e) { return enumName(e); }
[[nodiscard]] QString wireText(Permission p);
[[nodiscard]] QString wireText(BillStatus s);
// The "preset" query value; empty for custom, whose range goes as "from" and "to" instead.
[[nodiscard]] QString wireText(ReportPreset p);
[[nodiscard]] QString wireText(PasswordChangeReason r);

namespace textform {
template<class E>
    requires std::is_enum_v<E>
QString valueText(E v)
{
    return enumText(v);
}
} // namespace textform

// Named readers with the fallbacks the service relies on.
[[nodiscard]] Role parseRole(QStringView text);                  // unknown → waiter
[[nodiscard]] Station parseStation(QStringView text);            // unknown → kitchen
[[nodiscard]] PrepStation parsePrepStation(QStringView text);    // unknown → kitchen
[[nodiscard]] BillStatus parseBillStatus(QStringView text);      // "closed", "void", else open
[[nodiscard]] PasswordChangeReason parsePasswordChangeReason(QStringView text);  // "password_expired" → expired
[[nodiscard]] std::optional<Permission> permissionFromWireKey(QStringView key);
[[nodiscard]] std::optional<ReportPreset> reportPresetFromWire(QStringView text);

// The wire keys of all sixteen permissions, in canonical order.
[[nodiscard]] const QStringList &permissionWireKeys();

// A set of permissions. Iteration, toList() and the text form follow the canonical order, whatever
// order the members were added in.
class PermissionSet
{
public:
    PermissionSet() = default;
    PermissionSet(std::initializer_list<Permission> members);
    explicit PermissionSet(const QList<Permission> &members);

    [[nodiscard]] static PermissionSet all();
    [[nodiscard]] bool contains(Permission p) const { return m_bits & bit(p); }
    [[nodiscard]] bool isEmpty() const { return m_bits == 0; }
    [[nodiscard]] qsizetype size() const;
    [[nodiscard]] PermissionSet with(Permission p) const;
    [[nodiscard]] QList<Permission> toList() const;
    [[nodiscard]] QStringList wireKeys() const;
    [[nodiscard]] quint32 bits() const { return m_bits; }
    [[nodiscard]] QString toString() const;

    bool operator==(const PermissionSet &) const = default;
    friend size_t qHash(const PermissionSet &s, size_t seed = 0) { return qHash(s.m_bits, seed); }

private:
    static constexpr quint32 bit(Permission p) { return quint32(1) << static_cast<int>(p); }
    quint32 m_bits = 0;
};

// The members whose wire key occurs in the list, canonical order; unknown keys and non-texts dropped,
// duplicates once.
[[nodiscard]] QList<Permission> parsePermissions(const QJsonArray &keys);
[[nodiscard]] PermissionSet defaultPermissionsFor(Role role);

} // namespace pelvo
