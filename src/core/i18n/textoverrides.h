#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QSettings;

namespace pelvo {

// Remote replacements of single shipped texts, stored per language in the preference store.
namespace textoverrides {

inline constexpr auto kVersionKey = "pelvo.text_overrides_version";
inline constexpr auto kSetPrefix = "pelvo.text_overrides.";

using OverrideSet = QHash<QString, QString>;

// Deprecated language subtags replaced by their preferred values ("iw" -> "he").
[[nodiscard]] QString canonicalLanguageCode(const QString &code);

// An override replaces an existing, non-empty-replaceable text only: it never adds a key,
// never replaces a group of texts and never blanks a text. A count text takes an override of one
// of its forms ("floor.seats.one") or of all of them ("floor.seats", the same text for every count).
QJsonObject &applyTextOverrides(QJsonObject &table, const OverrideSet &overrides);

// The override set as read from a JSON object: texts as they are, numbers as their text form;
// any other value is skipped.
[[nodiscard]] OverrideSet overrideSetFromJson(const QJsonObject &object);

[[nodiscard]] OverrideSet storedOverrides(QSettings *preferences, const QString &code);
[[nodiscard]] int storedOverridesVersion(QSettings *preferences);
// Writes every set, then the version, so a failure part-way leaves the old version behind.
void saveTextOverrides(QSettings *preferences, int version, const QHash<QString, OverrideSet> &sets);

// Downloads the overrides of all ten languages one after another and stores them only when
// every download succeeded; then `stored` runs (the container raises the overrides revision).
using JsonGet = std::function<QCoro::Task<std::optional<QJsonObject>>(QString path, QUrlQuery query)>;
QCoro::Task<bool> syncTextOverrides(JsonGet get, QSettings *preferences, int version, std::function<void()> stored);

// The shipped table of the locale's canonical language with its stored overrides merged in.
[[nodiscard]] QJsonObject loadTranslations(const QString &assetPath, QSettings *preferences, const QString &locale);

} // namespace textoverrides
} // namespace pelvo
