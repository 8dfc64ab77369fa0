/*
 * Turns the typed texts and switches of the settings page into values that can be saved, and rules
 * back into texts. The functions keep no state: each returns a new value and leaves its arguments
 * alone, so the caller decides what to store. ruleTextsFor fills the fields, and rulesToSave reads
 * them again, giving either complete rules or the error keys of the fields that stopped it.
 */
#include "settingsform.h"

#include "i18n/numbers.h"
#include "rules/billrules.h"

namespace pelvo::settingsform {

QStringList toggledMethods(const QStringList &current, const QString &method, bool on)
{
    QStringList out;
    for (const QString &m : canonicalPaymentMethods())
        if (m == method ? on : current.contains(m))
            out.append(m);
    return out;
}

namespace {
QString amountText(qint64 minor)
{
    // Zero is shown as an empty field, and readAmountField turns an empty field back into 0, so
    // the value survives the round trip.
    if (minor == 0)
        return {};
    return amountInputText(minor);
}
} // namespace

RuleTexts ruleTextsFor(const BillRules &rules)
{
    return {QString::number(rules.managerMaxDiscountPct()), amountText(rules.maxWriteoff()), amountText(rules.autoWriteoffUpTo()),
            QString::number(rules.servicePct())};
}

std::optional<qint64> readPercentField(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // Read as money so "12,5" and "12.5" are seen as fractions, not as 125 or 0.
    const std::optional<qint64> minor = billrules::parseMoneyText(text);
    // The amount is in hundredths: "12,5" gives 1250, which leaves 50 after % 100 and is refused;
    // "15" gives 1500 and is returned as 15; "150" gives 15000, above the limit of 10000.
    if (!minor || *minor % 100 != 0 || *minor > 100 * 100)
        return std::nullopt;
    return *minor / 100;
}

std::optional<qint64> readAmountField(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return billrules::parseMoneyText(text);
}

RulesToSave rulesToSave(const BillRules &working, const RuleTexts &texts)
{
    const auto maxDiscount = readPercentField(texts.maxDiscount);
    const auto maxWriteoff = readAmountField(texts.maxWriteoff);
    const auto autoWriteoff = readAmountField(texts.autoWriteoff);
    const auto service = readPercentField(texts.servicePct);
    RulesToSave out;
    const QString percent = QStringLiteral("settings.errors.percent");
    const QString amount = QStringLiteral("settings.errors.amount");
    if (!maxDiscount)
        out.errors.maxDiscount = percent;
    if (!maxWriteoff)
        out.errors.maxWriteoff = amount;
    if (!autoWriteoff)
        out.errors.autoWriteoff = amount;
    if (!service)
        out.errors.servicePct = percent;
    if (out.errors.any())
        return out;
    // The constructor takes the service percent before the discount limit, while RuleTexts lists
    // it last. Mixing up the two would still compile, as both are plain numbers.
    out.rules = BillRules(working.discountsEnabled(), working.compsEnabled(), working.writeoffsEnabled(), working.tipsEnabled(),
                          *service, *maxDiscount, *maxWriteoff, *autoWriteoff, working.reasons());
    return out;
}

QStringList withReason(const QStringList &reasons, const QString &typed)
{
    const QString text = typed.trimmed();
    // The comparison is case-sensitive, and a list that already has 20 entries takes no more.
    if (text.isEmpty() || reasons.contains(text) || reasons.size() >= kMaxReasons)
        return reasons;
    return reasons + QStringList{text};
}

QStringList withoutReason(const QStringList &reasons, const QString &reason)
{
    if (reasons.size() < 2)
        return reasons;
    QStringList out = reasons;
    out.removeOne(reason);
    return out;
}

QStringList delegationAreas(bool on)
{
    return on ? QStringList{QStringLiteral("payments")} : QStringList();
}

} // namespace pelvo::settingsform
