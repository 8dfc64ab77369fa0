#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

namespace pelvo {

// One shared state holder per key (per branch, per table). Users acquire and release; the holder
// is disposed (deleted later, so its timers and connections go with it) when the last user leaves.
template <typename Key, typename Holder>
class Family
{
public:
    using Factory = std::function<Holder *(const Key &)>;

    explicit Family(Factory factory) : m_factory(std::move(factory)) {}
    Family(const Family &) = delete;
    Family &operator=(const Family &) = delete;
    ~Family()
    {
        for (auto &entry : m_entries)
            delete entry.holder.data();
    }

    Holder *acquire(const Key &key)
    {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            it = m_entries.insert(key, Entry{QPointer<Holder>(m_factory(key)), 0});
        ++it->users;
        return it->holder.data();
    }

    void release(const Key &key)
    {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return;
        if (--it->users > 0)
            return;
        if (it->holder)
            it->holder->deleteLater();
        m_entries.erase(it);
    }

    // The live holder for a key without taking a share of it, or null.
    Holder *peek(const Key &key) const
    {
        const auto it = m_entries.constFind(key);
        return it == m_entries.constEnd() ? nullptr : it->holder.data();
    }

    int users(const Key &key) const
    {
        const auto it = m_entries.constFind(key);
        return it == m_entries.constEnd() ? 0 : it->users;
    }

    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        QPointer<Holder> holder;
        int users = 0;
    };
    Factory m_factory;
    QHash<Key, Entry> m_entries;
};

// RAII share of a family member.
template <typename Key, typename Holder>
class Lease
{
public:
    Lease() = default;
    Lease(Family<Key, Holder> *family, Key key)
        : m_family(family), m_key(std::move(key)), m_holder(family->acquire(m_key)) {}
    Lease(Lease &&other) noexcept { *this = std::move(other); }
    Lease &operator=(Lease &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_family = std::exchange(other.m_family, nullptr);
            m_key = std::move(other.m_key);
            m_holder = std::exchange(other.m_holder, nullptr);
        }
        return *this;
    }
    ~Lease() { reset(); }

    Holder *get() const { return m_holder; }
    Holder *operator->() const { return m_holder; }
    explicit operator bool() const { return m_holder != nullptr; }

    void reset()
    {
        if (m_family)
            m_family->release(m_key);
        m_family = nullptr;
        m_holder = nullptr;
    }

private:
    Family<Key, Holder> *m_family = nullptr;
    Key m_key{};
    Holder *m_holder = nullptr;
};

} // namespace pelvo
