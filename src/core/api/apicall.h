#pragma once

#include "api/apiclient.h"
#include "api/apiresult.h"
#include "records/floor.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>
#include <type_traits>
#include <utility>

// The typed calls every repository makes: read a record, read a list, send a write and read its
// reply, or send a write whose reply carries nothing. Each runs through runApiCall, so a failure
// becomes an error value, and a client that is gone ends the call as cancelled.
namespace pelvo::api {

namespace detail {
[[noreturn]] inline void cancelled()
{
    throw ApiError::networkError(QStringLiteral("cancel"));
}

// A reply that does not read as the record is an unreadable answer, never a success.
template <typename T>
T unwrapRead(const QString &what, ReadResult<T> read)
{
    if (!read.ok())
        throw ApiError::unknownError(what + QStringLiteral(": ") + read.error());
    return std::move(read).value();
}
} // namespace detail

// Any call on the client: `send(ApiClient &)` returns the task whose value becomes the result.
template <typename Send>
auto call(QPointer<ApiClient> client, Send send)
    -> QCoro::Task<ApiResult<typename pelvo::detail::TaskValue<std::invoke_result_t<Send &, ApiClient &>>::type>>
{
    using T = typename pelvo::detail::TaskValue<std::invoke_result_t<Send &, ApiClient &>>::type;
    auto run = [client, send]() mutable -> QCoro::Task<T> {
        if (!client)
            detail::cancelled();
        auto request = send(*client);
        if constexpr (std::is_void_v<T>)
            co_await std::move(request);
        else
            co_return co_await std::move(request);
    };
    auto task = runApiCall(std::move(run));
    co_return co_await std::move(task);
}

// A write (or a read) whose reply object is read as one record with `read`.
template <typename T, typename Send, typename Read>
QCoro::Task<ApiResult<T>> record(QPointer<ApiClient> client, QString what, Send send, Read read)
{
    auto run = [send, what, read](ApiClient &api) -> QCoro::Task<T> {
        auto request = send(api);
        const QJsonObject reply = co_await std::move(request);
        co_return detail::unwrapRead<T>(what, read(reply));
    };
    auto task = call(std::move(client), std::move(run));
    co_return co_await std::move(task);
}

// GET of one record.
template <typename T, typename Read>
QCoro::Task<ApiResult<T>> getRecord(QPointer<ApiClient> client, QString path, Read read, QUrlQuery query = {})
{
    auto send = [path, query](ApiClient &api) { return api.getJson(path, query); };
    auto task = record<T>(std::move(client), path, std::move(send), std::move(read));
    co_return co_await std::move(task);
}

// GET of a list reply ({"items": [...]}); one unreadable item fails the list.
template <typename T, typename Read>
QCoro::Task<ApiResult<QList<T>>> getList(QPointer<ApiClient> client, QString path, QUrlQuery query, Read read)
{
    auto send = [path, query](ApiClient &api) { return api.getJson(path, query); };
    auto readList = [read](const QJsonObject &reply) { return readItems<T>(reply, read); };
    auto task = record<QList<T>>(std::move(client), path, std::move(send), std::move(readList));
    co_return co_await std::move(task);
}

// A write whose reply carries nothing the caller reads.
template <typename Send>
QCoro::Task<ApiResult<void>> write(QPointer<ApiClient> client, Send send)
{
    auto run = [send](ApiClient &api) -> QCoro::Task<void> {
        auto request = send(api);
        co_await std::move(request);
    };
    auto task = call(std::move(client), std::move(run));
    co_return co_await std::move(task);
}

} // namespace pelvo::api
