#pragma once

#include "holders/stateholder.h"
#include "records/receivable.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

class RealtimeFeed;
class RealtimeSubscription;

// The receivables of one branch with one status, for the signed-in user. Any closed bill may have
// left a new one, so every "session.closed" reloads, whatever its branch.
class ReceivablesHolder : public AsyncHolder<QList<Receivable>>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")
    Q_PROPERTY(QString status READ status NOTIFY keyChanged)

public:
    // fetchReceivables of the repository: branch id, status text.
    using Fetch = std::function<QCoro::Task<ApiResult<QList<Receivable>>>(QString, QString)>;

    // Loads at once when a user is signed in; without a branch the list is empty and nothing is asked.
    ReceivablesHolder(Fetch fetch, RealtimeFeed *feed, std::optional<QString> branchId, std::optional<QString> userId,
                          QObject *parent = nullptr);
    ~ReceivablesHolder() override;

    const std::optional<QString> &branchId() const { return m_branchId; }
    QString status() const { return m_status; }
    RealtimeSubscription *subscription() const { return m_subscription; }

public slots:
    void setBranchId(std::optional<QString> branchId);
    // "open" or "settled"; anything else is "open".
    void setStatus(const QString &status);
    // Another user (or none, at sign-out): what was shown goes.
    void setUserId(std::optional<QString> userId);

signals:
    void keyChanged();

protected:
    QCoro::Task<ApiResult<QList<Receivable>>> load() override;
    bool canLoad() const override { return m_userId.has_value(); }

private:
    static QCoro::Task<ApiResult<QList<Receivable>>> fetchList(Fetch fetch, std::optional<QString> branchId, QString status);

    Fetch m_fetch;
    std::optional<QString> m_branchId;
    QString m_status = QStringLiteral("open");
    std::optional<QString> m_userId;
    RealtimeSubscription *m_subscription = nullptr;
};

} // namespace pelvo
