#pragma once

#include "api/apiresult.h"
#include "records/receivable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class ReceivablesHolder;

// The receivables page's holder, one per container, made on first use and owned by it. QML reaches
// it as the ReceivablesServices singleton of Pelvo.Receivables.
class ReceivablesServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ReceivablesServices(AppContainer *container);

    static ReceivablesServices *of(AppContainer *container);
    static ReceivablesServices *create(QQmlEngine *engine, QJSEngine *);

    // The selected branch's list for the status shown; follows the branch and the signed-in user,
    // so a sign-out drops it. Made for the first page that takes it and dropped, with its realtime
    // subscription, when the last one gives it back: closed bills elsewhere cost no requests while
    // no page shows receivables.
    ReceivablesHolder *acquireReceivables();
    void releaseReceivables();
    ReceivablesHolder *peekReceivables() const { return m_receivables; }

    // One collection. After a success, and after any failure whose outcome is unknown, the list
    // reloads so what is shown says whether it was booked.
    [[nodiscard]] QCoro::Task<ApiResult<Receivable>> collect(QString receivableId, qint64 amount, QString method);

    // No reply, a time-out, a 5xx or an unreadable answer: the collection may have been booked.
    [[nodiscard]] static bool outcomeUnknown(const ApiError &error);

private:
    QPointer<AppContainer> m_container;
    ReceivablesHolder *m_receivables = nullptr;
    int m_users = 0;
};

} // namespace pelvo
