#pragma once

#include "api/apierror.h"
#include "api/apiresult.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

namespace pelvo {

class Translator;

namespace HolderStatusEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(HolderStatus)
enum class Value { loading, ready, error };
Q_ENUM_NS(Value)
} // namespace HolderStatusEnum
using HolderStatus = HolderStatusEnum::Value;

// The bookkeeping every state holder shares: status, error, and the generation that tells the
// latest load from older ones. The data itself lives in AsyncHolder<T>.
//
// invalidate(): load from scratch; the data stays visible while loading, a failure replaces it
//               with the error.
// reload():     quiet; the data stays, and when the load fails while data is shown the failure
//               is dropped. Without data it is the same as invalidate().
// restart():    the key or user changed; the old data goes at once and results still in flight
//               are dropped.
class StateHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders are owned by the container")
    Q_PROPERTY(pelvo::HolderStatusEnum::Value status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY statusChanged)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY dataChanged)
    // Follows the language: an error already shown is written again after a switch.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY statusChanged)

public:
    explicit StateHolder(QObject *parent = nullptr);

    // The translator the error text is written with; the container's owners hand theirs in.
    void setTranslator(Translator *translator);
    // Whether the signed-in user may read what the holder loads (a permission). While it says
    // no, the holder waits in loading with nothing shown and sends nothing, as without a user.
    // Asked at every load; a user change restarts the holders that follow the user.
    using AccessRule = std::function<bool()>;
    void setAccessRule(AccessRule rule);

    HolderStatus status() const { return m_status; }
    bool isLoading() const { return m_status == HolderStatus::loading; }
    bool isReady() const { return m_status == HolderStatus::ready; }
    bool isError() const { return m_status == HolderStatus::error; }
    // A quiet reload is running behind the data shown.
    bool isRefreshing() const { return m_refreshing; }
    virtual bool hasData() const = 0;

    const std::optional<ApiError> &error() const { return m_error; }
    // The translated text of the error, "" without one.
    QString errorMessage() const;
    QString errorCode() const { return m_error ? m_error->code() : QString(); }

    // Raised by every load that starts and by restart(); a result is applied only when it
    // carries the current value.
    quint64 generation() const { return m_generation; }

public slots:
    void invalidate() { start(false); }
    void reload() { start(true); }

signals:
    void statusChanged();
    void dataChanged();
    void refreshingChanged();
    // The key or user changed: what was shown belonged to the previous one.
    void restarted();
    void errorMessageChanged();

protected:
    // Starts one load; the subclass awaits it and hands the outcome to finish*().
    virtual void startLoad(quint64 generation, bool quiet) = 0;
    virtual void clearData() = 0;
    // False while the holder has nothing to load for (no signed-in user): it then waits in
    // loading without a request.
    virtual bool canLoad() const { return true; }

    // Drops the data and everything in flight, then loads again when it can.
    void restart();

    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    // After new data was stored.
    void finishOk();
    void finishErr(const ApiError &error, bool quiet);

private:
    void start(bool quiet);
    void setStatus(HolderStatus status);
    void setRefreshing(bool refreshing);

    QPointer<Translator> m_translator;
    QMetaObject::Connection m_translatorConnection;
    AccessRule m_access;
    HolderStatus m_status = HolderStatus::loading;
    std::optional<ApiError> m_error;
    quint64 m_generation = 0;
    bool m_refreshing = false;
};

// A view's connections to the holder it shows: `onData` after its data changed, `onState` when its
// status or error text changed (the text also changes with the language). Kept by the view so it
// can drop them when it follows another holder. Either slot may be a base's (a view-model's
// `changed`).
template <typename Receiver, typename DataOwner, typename StateOwner>
QList<QMetaObject::Connection> followHolder(StateHolder *holder, Receiver *receiver, void (DataOwner::*onData)(),
                                            void (StateOwner::*onState)())
{
    if (!holder)
        return {};
    return {QObject::connect(holder, &StateHolder::dataChanged, receiver, onData),
            QObject::connect(holder, &StateHolder::statusChanged, receiver, onState),
            QObject::connect(holder, &StateHolder::errorMessageChanged, receiver, onState)};
}

// Moves a view from the holder it follows to another: the old connections go and the new holder
// is followed as by followHolder. False, and nothing done, when it is the holder already followed.
template <typename Holder, typename Receiver, typename DataOwner, typename StateOwner>
bool switchHolder(QPointer<Holder> &current, QList<QMetaObject::Connection> &connections, Holder *next, Receiver *receiver,
                  void (DataOwner::*onData)(), void (StateOwner::*onState)())
{
    if (next == current)
        return false;
    for (const auto &c : std::as_const(connections))
        QObject::disconnect(c);
    current = next;
    connections = followHolder(next, receiver, onData, onState);
    return true;
}

// A holder of one loaded value. Subclasses give load(); it must not touch the holder after its
// first suspension (the holder may be gone by then): capture what it needs by value.
template <typename T>
class AsyncHolder : public StateHolder
{
public:
    using StateHolder::StateHolder;

    bool hasData() const override { return m_data.has_value(); }
    const std::optional<T> &data() const { return m_data; }

protected:
    virtual QCoro::Task<ApiResult<T>> load() = 0;

    // A change of the loaded value between loads, such as a page appended; the generation and
    // the status stay as they are.
    void replaceData(T value)
    {
        m_data = std::move(value);
        emit dataChanged();
    }

    void clearData() override
    {
        if (!m_data)
            return;
        m_data.reset();
        emit dataChanged();
    }

private:
    void startLoad(quint64 generation, bool quiet) override { run(generation, quiet); }

    QCoro::Task<void> run(quint64 generation, bool quiet)
    {
        QPointer<StateHolder> self(this);
        ApiResult<T> result = co_await load();
        if (!self || !isCurrent(generation))
            co_return;
        if (result.isErr()) {
            finishErr(result.error(), quiet);
            co_return;
        }
        m_data = std::move(result.value());
        emit dataChanged();
        finishOk();
    }

    std::optional<T> m_data;
};

} // namespace pelvo
