#pragma once

#include "records/settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pelvo::settingsform {

inline constexpr int kMaxReasons = 20;

// The methods after one switch: canonical order, the toggled one as asked, the others as they were.
[[nodiscard]] QStringList toggledMethods(const QStringList &current, const QString &method, bool on);

// The four typed numbers of the bill rules card.
struct RuleTexts {
    QString maxDiscount;
    QString maxWriteoff;
    QString autoWriteoff;
    QString servicePct;
    bool operator==(const RuleTexts &) const = default;
};
[[nodiscard]] RuleTexts ruleTextsFor(const BillRules &rules);

// A whole percent 0..100; an empty field is 0. None for anything else ("10.5", "1e3", "-1", "150").
[[nodiscard]] std::optional<qint64> readPercentField(const QString &text);
// An amount in minor units; an empty field is 0. None for what does not read as money.
[[nodiscard]] std::optional<qint64> readAmountField(const QString &text);

// The error key of each field that does not read, empty where it reads.
struct RuleFieldErrors {
    QString maxDiscount;
    QString maxWriteoff;
    QString autoWriteoff;
    QString servicePct;
    [[nodiscard]] bool any() const { return !(maxDiscount + maxWriteoff + autoWriteoff + servicePct).isEmpty(); }
    bool operator==(const RuleFieldErrors &) const = default;
};
struct RulesToSave {
    std::optional<BillRules> rules; // none when a field does not read
    RuleFieldErrors errors;
};
// The working rules with the typed numbers, or the fields that stop the save.
[[nodiscard]] RulesToSave rulesToSave(const BillRules &working, const RuleTexts &texts);

// The reasons after adding a typed text: trimmed, not empty, not already there, at most 20.
[[nodiscard]] QStringList withReason(const QStringList &reasons, const QString &typed);
// Without the first entry equal to `reason`; the last one stays.
[[nodiscard]] QStringList withoutReason(const QStringList &reasons, const QString &reason);

// The delegation list the switch sends: only payments can be handed to managers.
[[nodiscard]] QStringList delegationAreas(bool on);

} // namespace pelvo::settingsform
