/*
 * Sends the requests that delete the signed-in user's account or company, or restore the company.
 * Both deletions start from the same password and code body; the company one adds a typed
 * confirmation and reads a due date from the reply. The session itself is not ended here.
 */
#include "session/accountrepository.h"

#include "api/apicall.h"
#include "records/jsonreader.h"

#include <QJsonValue>

namespace pelvo {

AccountRepository::AccountRepository(ApiClient *api, QObject *parent) : QObject(parent), m_api(api) {}

QJsonObject AccountRepository::deletionRequestBody(const QString &password, const std::optional<QString> &code)
{
    QJsonObject body{{QStringLiteral("current_password"), password}};
    // A code of blanks only counts as none, so "  " leaves the key out and " 123456 " sends
    // "123456".
    if (code && !code->trimmed().isEmpty())
        body.insert(QStringLiteral("code"), code->trimmed());
    return body;
}

QCoro::Task<ApiResult<void>> AccountRepository::requestAccountDeletion(QString password, std::optional<QString> code)
{
    auto send = [body = deletionRequestBody(password, code)](ApiClient &api) { return api.deleteJson(QStringLiteral("/me"), body); };
    auto task = api::write(m_api, std::move(send));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QDateTime>> AccountRepository::requestCompanyDeletion(QString password, std::optional<QString> code,
                                                                           QString slug)
{
    QJsonObject body = deletionRequestBody(password, code);
    // Case and outer blanks do not matter to the confirmation: " My-Cafe " is sent as "my-cafe".
    body.insert(QStringLiteral("confirm_slug"), slug.trimmed().toLower());
    auto send = [body](ApiClient &api) { return api.deleteJson(QStringLiteral("/me/company"), body); };
    auto read = [](const QJsonObject &reply) -> ReadResult<QDateTime> {
        // A date that is missing, not a text or not parseable ends as an invalid QDateTime and
        // makes the call a failure, so a successful result holds a valid date.
        const QJsonValue due = reply.value(QStringLiteral("deletion_due_at"));
        const QDateTime at = due.isString() ? parseIsoDateTime(due.toString()) : QDateTime();
        if (!at.isValid())
            return ReadResult<QDateTime>::failure(QStringLiteral("deletion_due_at missing"));
        return at;
    };
    auto task = api::record<QDateTime>(m_api, QStringLiteral("company deletion"), std::move(send), std::move(read));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> AccountRepository::requestCompanyRestore()
{
    auto task = api::write(m_api, [](ApiClient &api) { return api.postJson(QStringLiteral("/me/company/restore")); });
    co_return co_await std::move(task);
}

} // namespace pelvo
