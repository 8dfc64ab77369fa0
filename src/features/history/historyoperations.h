#pragma once

#include "forms/viewmodelbase.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;

// What the history screen asks of the bill handling: reopening a closed bill, the pull to
// refresh and the next page, each telling its outcome through toast() while the screen lives.
class HistoryOperations : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HistoryOperations(QObject *parent = nullptr);
    HistoryOperations(AppContainer *container, QObject *parent);

    // Answers through reopenFinished(ok). The list and the branch's table list reload on success
    // even when the screen has gone meanwhile.
    Q_INVOKABLE void reopenClosedBill(const QString &billId, const QString &branchId, const QString &reason);
    // Names fetched again, the list reloaded quietly; refreshFinished() after.
    Q_INVOKABLE void refreshHistory();
    Q_INVOKABLE void loadMore();

signals:
    void toast(const QString &message, bool isError);
    void reopenFinished(bool ok);
    void refreshFinished();
};

} // namespace pelvo
