#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace pelvo {

// The outcome of reading one record from JSON: the value, or the text of the first fault found.
// Readers never throw; a repository turns a failed read into its own error value.
template<class T>
class [[nodiscard]] ReadResult
{
public:
    ReadResult(T value) : m_value(std::move(value)) {}
    static ReadResult failure(QString error)
    {
        ReadResult r;
        r.m_error = std::move(error);
        return r;
    }

    [[nodiscard]] bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const T &value() const & { return *m_value; }
    [[nodiscard]] T &&value() && { return std::move(*m_value); }
    [[nodiscard]] const T *operator->() const { return &*m_value; }
    [[nodiscard]] const T &operator*() const & { return *m_value; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] std::optional<T> toOptional() const { return m_value; }

private:
    ReadResult() = default;
    std::optional<T> m_value;
    QString m_error;
};

} // namespace pelvo
