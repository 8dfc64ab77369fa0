/*
 * Holds what the adjustment dialog and the cancel sheet have entered, and works out whether it can
 * be submitted. All properties share one changed() signal, which the setters emit only when the
 * stored value really differs, so a binding that writes the same value back ends there. The cancel
 * form keeps its quantity between 1 and the line's quantity.
 */
#include "billforms.h"

#include "rules/billrules.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"

#include <QQmlEngine>

namespace pelvo {

using namespace Qt::StringLiterals;

void AdjustmentForm::setWithValue(bool on)
{
    if (on == m_withValue)
        return;
    m_withValue = on;
    emit changed();
}

void AdjustmentForm::setKind(const QString &kind)
{
    if (kind == m_kind || (kind != u"percent" && kind != u"amount"))
        return;
    m_kind = kind;
    emit changed();
}

void AdjustmentForm::setReason(const QString &reason)
{
    if (reason == m_reason)
        return;
    m_reason = reason;
    emit changed();
}

void AdjustmentForm::setValueText(const QString &text)
{
    if (text == m_valueText)
        return;
    m_valueText = text;
    emit changed();
}

void AdjustmentForm::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit changed();
}

double AdjustmentForm::value() const
{
    // The text is read according to the current kind, so switching the kind can change the value
    // while the text stays the same.
    const auto v = m_kind == u"percent" ? billrules::parsePercentText(m_valueText) : billrules::parseMoneyText(m_valueText);
    return v ? double(*v) : -1;
}

bool AdjustmentForm::canSubmit() const
{
    if (m_reason.isEmpty())
        return false;
    if (!m_withValue)
        return true;
    const double v = value();
    // Text that gives no value arrives as -1 and fails the lower limit. A percent of 100 is
    // accepted, 101 is not.
    return v >= 1 && (m_kind != u"percent" || v <= 100);
}

const QStringList &CancelItemForm::reasonKeys()
{
    static const QStringList keys{u"changed_mind"_s, u"wrong_entry"_s, u"out_of_stock"_s, u"waited_too_long"_s};
    return keys;
}

void CancelItemForm::setTranslator(Translator *translator) { m_translator = translator; }

// QML calls this before it assigns the object's properties, so the chips' labels can already be
// translated when bindings first read them.
void CancelItemForm::classBegin()
{
    if (AppContainer *container = AppContainer::of(qmlEngine(this)))
        m_translator = container->translator();
}

void CancelItemForm::setItemQuantity(int quantity)
{
    // A line has at least one, which also keeps the clamp's upper bound from falling below its
    // lower one.
    quantity = std::max(1, quantity);
    if (quantity == m_itemQuantity)
        return;
    m_itemQuantity = quantity;
    // With 4 chosen, shrinking the line from 5 to 3 lowers the choice to 3. Growing it keeps the
    // choice, so allChosen can turn false.
    m_quantity = std::clamp(m_quantity, 1, m_itemQuantity);
    emit changed();
}

void CancelItemForm::setQuantity(int quantity)
{
    // Limited by the line's quantity as it is now: while that is still the initial 1, a larger
    // number is cut to 1.
    quantity = std::clamp(quantity, 1, m_itemQuantity);
    if (quantity == m_quantity)
        return;
    m_quantity = quantity;
    emit changed();
}

void CancelItemForm::setReasonText(const QString &text)
{
    if (text == m_reasonText)
        return;
    m_reasonText = text;
    emit changed();
}

QString CancelItemForm::label(const QString &key) const
{
    const QString full = u"bill.reasons."_s + key;
    return m_translator ? m_translator->t(full) : full;
}

QVariantList CancelItemForm::reasonChips() const
{
    QVariantList out;
    for (const QString &key : reasonKeys()) {
        const QString text = label(key);
        // A chip is selected by its text, so typing exactly the same words selects it as well.
        out.append(QVariantMap{{u"key"_s, key}, {u"label"_s, text}, {u"selected"_s, m_reasonText == text}});
    }
    return out;
}

void CancelItemForm::chooseReason(const QString &key)
{
    // The label goes into the field as it reads: that is what the service records.
    setReasonText(label(key));
}

} // namespace pelvo
