#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The inline reopen control: a button that opens a reason field; a submit waits for finish().
class ReopenForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reasonText READ reasonText WRITE setReasonText NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    using QObject::QObject;
    QString reasonText() const { return m_reasonText; }
    void setReasonText(const QString &text);
    bool expanded() const { return m_expanded; }
    bool busy() const { return m_busy; }
    bool canSubmit() const { return m_expanded && !m_busy && !m_reasonText.trimmed().isEmpty(); }

    Q_INVOKABLE void expand();
    // Emits submitRequested with the trimmed reason once; busy until finish().
    Q_INVOKABLE void submit();
    // A success folds the control and clears the reason; a failure keeps both for another try.
    Q_INVOKABLE void finish(bool ok);

signals:
    void changed();
    void submitRequested(const QString &reason);
    void done();

private:
    QString m_reasonText;
    bool m_expanded = false;
    bool m_busy = false;
};

} // namespace pelvo
