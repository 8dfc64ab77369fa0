#pragma once

#include "records/activity.h"
#include "records/enums.h"
#include "records/floor.h"
#include "records/orderedjson.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace pelvo {

class Translator;

namespace activity {

using Names = QHash<QString, QString>; // person id -> name
using FieldChange = std::pair<QString, QString>; // label, value text

// How an entry reads at a glance: red for failures and reuse, amber for what was taken back, grey
// for sign-ins, blue for the rest.
[[nodiscard]] ActivityTone toneOfAction(QStringView action);
// The tone's own colour; none for neutral, which takes the palette's secondary text colour.
[[nodiscard]] std::optional<QString> toneColour(ActivityTone tone);
// The icon name of the kind of record acted on.
[[nodiscard]] QString entityIcon(QStringView action);

[[nodiscard]] QString actionLabel(const ActivityEntry &entry, const Translator *tr);
// The trimmed "name" of after, else of before; none when neither has a non-blank one.
[[nodiscard]] std::optional<QString> subjectName(const ActivityEntry &entry);
// before's keys in order, then after's that before lacks; "…_id" keys left out.
[[nodiscard]] QList<FieldChange> describeFieldChanges(const ActivityEntry &entry, const QList<ManagedBranch> &branches,
                                                      const Translator *tr);
[[nodiscard]] QString formatValue(const QString &key, const OrderedJson &value, const QList<ManagedBranch> &branches,
                                  const Translator *tr);
[[nodiscard]] bool hasRawData(const ActivityEntry &entry);
[[nodiscard]] bool hasDetails(const ActivityEntry &entry);
// The map as JSON, two spaces a level, in the service's order; "—" for none or empty.
[[nodiscard]] QString rawText(const OrderedJson &map);

[[nodiscard]] QString titleOf(const ActivityEntry &entry, const Translator *tr);
// Actor, role, time and branch, those there are, joined by " · ".
[[nodiscard]] QString subtitleOf(const ActivityEntry &entry, const Names &names, const QList<ManagedBranch> &branches,
                                 const Translator *tr);
[[nodiscard]] QString personName(const std::optional<QString> &id, const Names &names, const Translator *tr);

// The local calendar day of each entry, in order of the first entry of each day.
[[nodiscard]] QList<std::pair<QDate, QList<ActivityEntry>>> groupByDay(const QList<ActivityEntry> &entries);
// "Today", "Yesterday" (the calendar day before, whatever the clock changes), else the date with its weekday.
[[nodiscard]] QString dayLabel(QDate day, QDate today, const Translator *tr);

} // namespace activity
} // namespace pelvo
