#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class Translator;

// The adjustment dialog's entry: a reason chip, a note, and for discounts a percent or an amount.
class AdjustmentForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool withValue READ withValue WRITE setWithValue NOTIFY changed)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    // The value in minor units or a percent; -1 when the field gives none.
    Q_PROPERTY(double value READ value NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    using QObject::QObject;

    bool withValue() const { return m_withValue; }
    void setWithValue(bool on);
    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QString reason() const { return m_reason; }
    void setReason(const QString &reason);
    QString valueText() const { return m_valueText; }
    void setValueText(const QString &text);
    QString note() const { return m_note; }
    void setNote(const QString &note);
    double value() const;
    bool canSubmit() const;
    // The note as it is sent.
    Q_INVOKABLE QString trimmedNote() const { return m_note.trimmed(); }

signals:
    void changed();

private:
    bool m_withValue = false;
    QString m_kind = QStringLiteral("percent");
    QString m_reason, m_valueText, m_note;
};

// The cancel sheet's entry: how many of the line, and the reason, typed or from a chip.
class CancelItemForm : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int itemQuantity READ itemQuantity WRITE setItemQuantity NOTIFY changed)
    Q_PROPERTY(int quantity READ quantity WRITE setQuantity NOTIFY changed)
    Q_PROPERTY(QString reasonText READ reasonText WRITE setReasonText NOTIFY changed)
    // [{key, label, selected}] in their fixed order.
    Q_PROPERTY(QVariantList reasonChips READ reasonChips NOTIFY changed)
    Q_PROPERTY(bool allChosen READ allChosen NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)

public:
    explicit CancelItemForm(QObject *parent = nullptr) : QObject(parent) {}
    void classBegin() override;
    void componentComplete() override {}
    void setTranslator(Translator *translator);

    static const QStringList &reasonKeys();

    int itemQuantity() const { return m_itemQuantity; }
    void setItemQuantity(int quantity);
    int quantity() const { return m_quantity; }
    void setQuantity(int quantity);
    QString reasonText() const { return m_reasonText; }
    void setReasonText(const QString &text);
    QVariantList reasonChips() const;
    bool allChosen() const { return m_quantity == m_itemQuantity; }
    bool canConfirm() const { return !m_reasonText.trimmed().isEmpty(); }
    Q_INVOKABLE void chooseReason(const QString &key);
    Q_INVOKABLE void chooseAll() { setQuantity(m_itemQuantity); }
    Q_INVOKABLE QString label(const QString &key) const;

signals:
    void changed();

private:
    QPointer<Translator> m_translator;
    int m_itemQuantity = 1;
    int m_quantity = 1;
    QString m_reasonText;
};

} // namespace pelvo
