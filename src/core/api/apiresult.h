#pragma once

#include "api/apierror.h"

#include <QCoroTask>
#include <exception>
#include <type_traits>
#include <utility>
#include <variant>

namespace pelvo {

// Exactly one of a value or an ApiError.
template <typename T>
class [[nodiscard]] ApiResult
{
public:
    // An unset result reads as an error; it exists so results can live in containers and awaiters.
    ApiResult() : m_value(std::in_place_index<1>, ApiError::unknownError(QStringLiteral("no result"))) {}
    static ApiResult ok(T value) { return ApiResult(std::in_place_index<0>, std::move(value)); }
    static ApiResult err(ApiError error) { return ApiResult(std::in_place_index<1>, std::move(error)); }

    bool isOk() const { return m_value.index() == 0; }
    bool isErr() const { return !isOk(); }
    const T &value() const { return std::get<0>(m_value); }
    T &value() { return std::get<0>(m_value); }
    const ApiError &error() const { return std::get<1>(m_value); }

private:
    template <std::size_t I, typename V>
    ApiResult(std::in_place_index_t<I> i, V &&v) : m_value(i, std::forward<V>(v)) {}
    std::variant<T, ApiError> m_value;
};

// Calls without a result: ok holds nothing.
template <>
class [[nodiscard]] ApiResult<void>
{
public:
    static ApiResult ok() { return ApiResult(); }
    static ApiResult err(ApiError error)
    {
        ApiResult r;
        r.m_error = std::move(error);
        return r;
    }
    bool isOk() const { return !m_error.has_value(); }
    bool isErr() const { return m_error.has_value(); }
    const ApiError &error() const { return *m_error; }

private:
    std::optional<ApiError> m_error;
};

namespace detail {
template <typename>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};
} // namespace detail

// Runs one asynchronous call and never throws: an ApiError becomes err, anything else an
// UnknownError holding the failure's text. `call` is kept in the coroutine frame, so a lambda
// must capture by value what it needs.
template <typename Call>
auto runApiCall(Call call) -> QCoro::Task<ApiResult<typename detail::TaskValue<std::invoke_result_t<Call &>>::type>>
{
    using T = typename detail::TaskValue<std::invoke_result_t<Call &>>::type;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await call();
            co_return ApiResult<void>::ok();
        } else {
            co_return ApiResult<T>::ok(co_await call());
        }
    } catch (const ApiError &error) {
        co_return ApiResult<T>::err(error);
    } catch (const std::exception &e) {
        co_return ApiResult<T>::err(ApiError::unknownError(QString::fromUtf8(e.what())));
    } catch (...) {
        co_return ApiResult<T>::err(ApiError::unknownError(QStringLiteral("unknown failure")));
    }
}

template <typename T, typename OnOk, typename OnErr>
auto foldResult(const ApiResult<T> &result, OnOk &&onOk, OnErr &&onErr)
{
    if constexpr (std::is_void_v<T>) {
        if (result.isOk())
            return onOk();
        return onErr(result.error());
    } else {
        if (result.isOk())
            return onOk(result.value());
        return onErr(result.error());
    }
}

} // namespace pelvo
