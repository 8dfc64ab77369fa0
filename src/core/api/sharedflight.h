#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace pelvo {

// One running operation whose outcome several coroutines wait for. The runner finishes it once;
// every waiter then resumes with the same value (or the same failure).
template <typename T>
class SharedFlight
{
public:
    void finish(T value)
    {
        m_value = std::move(value);
        resumeAll();
    }
    void fail(std::exception_ptr error)
    {
        m_error = std::move(error);
        resumeAll();
    }
    bool isDone() const { return m_value.has_value() || m_error; }

    auto wait()
    {
        struct Awaiter {
            SharedFlight *flight;
            bool await_ready() const noexcept { return flight->isDone(); }
            void await_suspend(std::coroutine_handle<> h) { flight->m_waiters.push_back(h); }
            T await_resume() const
            {
                if (flight->m_error)
                    std::rethrow_exception(flight->m_error);
                return *flight->m_value;
            }
        };
        return Awaiter{this};
    }

private:
    void resumeAll()
    {
        auto waiters = std::exchange(m_waiters, {});
        for (auto h : waiters)
            h.resume();
    }
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace pelvo
