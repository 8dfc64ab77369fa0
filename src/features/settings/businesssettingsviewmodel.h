/*
 * Declares the object QML binds to for the business settings page. Its properties read local
 * edits, the working rules or the holder's values, and related properties share one change signal,
 * so a single emit refreshes a whole group. The invokable methods that save start a coroutine and
 * do not wait for its end; the outcome of the write arrives through toastRequested. attached() has
 * to run before settings can be shown or saved, since the holder and the translator are set there.
 */
#pragma once

#include "api/apierror.h"
#include "forms/formbase.h"
#include "settingsform.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

class AppContainer;
class BusinessSettingsHolder;
class Translator;

// The business settings page: the payment card's edits, the bill rules working copy with its typed
// numbers, and the owner's delegation switch. Nothing is saved and no working copy is taken until
// the settings have come from the service, so the built-in defaults never overwrite the business's.
class BusinessSettingsViewModel : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(QString loadErrorText READ loadErrorText NOTIFY textsChanged)
    Q_PROPERTY(QStringList methods READ currentMethods NOTIFY paymentsChanged)
    Q_PROPERTY(bool split READ currentSplit NOTIFY paymentsChanged)
    Q_PROPERTY(bool noMethod READ noMethod NOTIFY paymentsChanged)
    Q_PROPERTY(bool canSavePayments READ canSavePayments NOTIFY paymentsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY paymentsChanged)
    Q_PROPERTY(bool discountsEnabled READ discountsEnabled NOTIFY rulesChanged)
    Q_PROPERTY(bool compsEnabled READ compsEnabled NOTIFY rulesChanged)
    Q_PROPERTY(bool writeoffsEnabled READ writeoffsEnabled NOTIFY rulesChanged)
    Q_PROPERTY(bool tipsEnabled READ tipsEnabled NOTIFY rulesChanged)
    Q_PROPERTY(QStringList reasons READ reasons NOTIFY rulesChanged)
    // Rows for the repeaters: the four methods, the four rule switches, the reason chips.
    Q_PROPERTY(QVariantList methodRows READ methodRows NOTIFY paymentsChanged)
    Q_PROPERTY(QVariantList ruleRows READ ruleRows NOTIFY rulesChanged)
    Q_PROPERTY(QVariantList reasonChips READ reasonChips NOTIFY rulesChanged)
    Q_PROPERTY(bool canRemoveReason READ canRemoveReason NOTIFY rulesChanged)
    Q_PROPERTY(QString maxDiscountText READ maxDiscountText WRITE setMaxDiscountText NOTIFY fieldsChanged)
    Q_PROPERTY(QString maxWriteoffText READ maxWriteoffText WRITE setMaxWriteoffText NOTIFY fieldsChanged)
    Q_PROPERTY(QString autoWriteoffText READ autoWriteoffText WRITE setAutoWriteoffText NOTIFY fieldsChanged)
    Q_PROPERTY(QString servicePctText READ servicePctText WRITE setServicePctText NOTIFY fieldsChanged)
    Q_PROPERTY(QString newReasonText READ newReasonText WRITE setNewReasonText NOTIFY fieldsChanged)
    Q_PROPERTY(QString maxDiscountError READ maxDiscountError NOTIFY errorsChanged)
    Q_PROPERTY(QString maxWriteoffError READ maxWriteoffError NOTIFY errorsChanged)
    Q_PROPERTY(QString autoWriteoffError READ autoWriteoffError NOTIFY errorsChanged)
    Q_PROPERTY(QString servicePctError READ servicePctError NOTIFY errorsChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY stateChanged)
    Q_PROPERTY(bool delegated READ delegated NOTIFY stateChanged)
    Q_PROPERTY(bool delegating READ delegating NOTIFY stateChanged)

public:
    explicit BusinessSettingsViewModel(QObject *parent = nullptr);

    // True once the holder has settings from the service. The edits and saves of payments and
    // delegation do nothing before that.
    bool ready() const;
    // Needs loading to have stopped with fallback data in place, so a first load still under way
    // is not reported as an error.
    bool loadFailed() const;
    QString loadErrorText() const;
    QStringList currentMethods() const;
    bool currentSplit() const;
    // Tests ready() as well, because currentMethods() is also empty before the settings arrive.
    bool noMethod() const { return ready() && currentMethods().isEmpty(); }
    bool canSavePayments() const;
    bool saving() const { return m_saving; }
    // This and the other rule getters read a default BillRules until a working copy has been
    // taken.
    bool discountsEnabled() const { return working().discountsEnabled(); }
    bool compsEnabled() const { return working().compsEnabled(); }
    bool writeoffsEnabled() const { return working().writeoffsEnabled(); }
    bool tipsEnabled() const { return working().tipsEnabled(); }
    QStringList reasons() const { return working().reasons(); }
    bool canRemoveReason() const { return working().reasons().size() >= 2; }
    QVariantList methodRows() const;
    QVariantList ruleRows() const;
    QVariantList reasonChips() const;
    QString maxDiscountText() const { return m_texts.maxDiscount; }
    QString maxWriteoffText() const { return m_texts.maxWriteoff; }
    QString autoWriteoffText() const { return m_texts.autoWriteoff; }
    QString servicePctText() const { return m_texts.servicePct; }
    QString newReasonText() const { return m_newReason; }
    // Each setter pairs a text with its own error, so typing in one field leaves the errors of the
    // others standing.
    void setMaxDiscountText(const QString &t) { setText(m_texts.maxDiscount, m_errors.maxDiscount, t); }
    void setMaxWriteoffText(const QString &t) { setText(m_texts.maxWriteoff, m_errors.maxWriteoff, t); }
    void setAutoWriteoffText(const QString &t) { setText(m_texts.autoWriteoff, m_errors.autoWriteoff, t); }
    void setServicePctText(const QString &t) { setText(m_texts.servicePct, m_errors.servicePct, t); }
    void setNewReasonText(const QString &t);
    QString maxDiscountError() const { return text(m_errors.maxDiscount); }
    QString maxWriteoffError() const { return text(m_errors.maxWriteoff); }
    QString autoWriteoffError() const { return text(m_errors.autoWriteoff); }
    QString servicePctError() const { return text(m_errors.servicePct); }
    bool isOwner() const;
    bool delegated() const;
    bool delegating() const { return m_delegating; }

    Q_INVOKABLE void togglePaymentMethod(const QString &method, bool on);
    Q_INVOKABLE void setSplit(bool on);
    // "discounts", "comps", "writeoffs" or "tips".
    Q_INVOKABLE void setRule(const QString &rule, bool on);
    // Takes its text from newReasonText, which has to be set before the call and is emptied by it.
    Q_INVOKABLE void addReason();
    Q_INVOKABLE void removeReason(const QString &reason);
    Q_INVOKABLE void retry();
    // The returned task is dropped here, so QML follows saving and toastRequested to learn how it
    // went.
    Q_INVOKABLE void savePaymentSettings() { savePayments(); }
    Q_INVOKABLE void saveBillRules() { saveRules(); }
    Q_INVOKABLE void setManagerDelegation(bool on) { delegate(on); }

    // These return tasks so that a caller can await the end of the work. When the conditions are
    // not met they finish without a toast.
    QCoro::Task<> savePayments();
    QCoro::Task<> saveRules();
    QCoro::Task<> delegate(bool on);

    // The rules the save would send now (none when a field does not read); for tests.
    std::optional<BillRules> workingRules() const { return m_working; }

signals:
    void stateChanged();
    void textsChanged();
    void paymentsChanged();
    // The typed numbers have their own signal, fieldsChanged, so moving a rule switch does not
    // make the text fields read again.
    void rulesChanged();
    void fieldsChanged();
    void errorsChanged();
    void toastRequested(const QString &text, bool isError);

protected:
    void attached(AppContainer *container) override;

private:
    // After a save whose reply was lost: the settings as the service holds them now, and
    // whether `applied` reads true of them.
    QCoro::Task<Settled> settleBy(std::function<bool(const BusinessSettings &)> applied);
    void onSettingsChanged();
    // Does nothing while a working copy exists, which is why saveRules clears m_working before
    // calling it.
    void takeWorkingBillRules();
    void takeWorking(const BillRules &rules);
    // Returns a copy, so changing the result has no effect on the page; edits go through
    // setWorking.
    BillRules working() const { return m_working.value_or(BillRules()); }
    void setWorking(BillRules rules);
    void setText(QString &field, QString &error, const QString &text);
    void setSaving(bool saving);
    void toastFor(const Result<void> &result);
    QString text(const QString &key) const;

    // Guarded pointer to an object taken from the container; it turns null if that object is
    // destroyed, so it is tested before use.
    QPointer<BusinessSettingsHolder> m_holder;
    QPointer<Translator> m_translator;
    // Empty means no edit, so the switches follow the holder. The first toggle sets it and a
    // successful save clears it.
    std::optional<QStringList> m_localMethods;
    std::optional<bool> m_localSplit;
    // Shared by savePayments and saveRules, so only one of them runs at a time.
    bool m_saving = false;
    bool m_delegating = false;
    // Its four numbers stay as they were taken. Those typed into m_texts replace them only in the
    // rules that rulesToSave builds.
    std::optional<BillRules> m_working;
    // What settleBy last read from the service, or empty if that read failed. saveRules refills
    // the card from it after a lost reply.
    std::optional<BusinessSettings> m_settled;
    settingsform::RuleTexts m_texts;
    // Holds translation keys, not texts, so a language change needs no new check of the fields.
    settingsform::RuleFieldErrors m_errors;
    QString m_newReason;
};

} // namespace pelvo
