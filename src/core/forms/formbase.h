#pragma once

#include "api/apierror.h"
#include "api/apiresult.h"
#include "forms/viewmodelbase.h"
#include "i18n/translator.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <type_traits>

namespace pelvo {

// What the reload after a write of unknown outcome found.
enum class Settled { Done, NotDone, Unclear };

// The base of every view-model and editor that writes: the busy flag, the error kept as its
// cause (an ApiError or a text key with its arguments, so it follows a language switch), the
// outcome of the last write, and submit. A write whose outcome is unknown (no reply, a time-out,
// an unreadable answer, a server fault) is settled before the form answers: `settle` reloads what
// the write changes and says whether it was applied. Done reads as if the reply had come; not
// done shows the error and keeps what was typed; unclear asks to check before trying again.
class FormBase : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the forms that write")
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(Outcome outcome READ outcome NOTIFY changed)

public:
    enum class Outcome { None, Done, NotDone, Unclear };
    Q_ENUM(Outcome)
    using Settle = std::function<QCoro::Task<Settled>()>;

    template <typename T>
    struct Result {
        Outcome outcome = Outcome::None;
        // The reply's value; none when the write was settled by a reload or failed.
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        // The failure, also after a settled write.
        std::optional<ApiError> error;
        // The success text, or the error text, in the language of the moment.
        QString message;
        bool done() const { return outcome == Outcome::Done; }
    };

    explicit FormBase(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString errorText() const;
    Outcome outcome() const { return m_outcome; }

    // No reply, a time-out, an unreadable answer, a server fault: nobody can tell whether the
    // service applied the write.
    [[nodiscard]] static bool outcomeUnknown(const ApiError &error);

    // Runs one write. The form is busy until it is answered, settled included.
    template <typename T>
    QCoro::Task<Result<T>> submit(QCoro::Task<ApiResult<T>> task, QString successKey, Settle settle = {},
                                  QVariantMap successArgs = {})
    {
        QPointer<FormBase> self(this);
        beginSubmit();
        auto run = settleWrite(std::move(task), std::move(successKey), std::move(settle), std::move(successArgs), m_translator);
        Result<T> out = co_await std::move(run);
        if (self)
            self->endSubmit(out.outcome, out.error);
        co_return out;
    }

    // As submit, without a form: for the part of a write that goes on after its form is gone.
    template <typename T>
    static QCoro::Task<Result<T>> settleWrite(QCoro::Task<ApiResult<T>> task, QString successKey, Settle settle,
                                              QVariantMap successArgs, QPointer<Translator> translator)
    {
        const ApiResult<T> result = co_await std::move(task);
        Result<T> out;
        if (result.isOk()) {
            out.outcome = Outcome::Done;
            if constexpr (std::is_void_v<T>)
                out.value = true;
            else
                out.value = result.value();
        } else {
            out.error = result.error();
            out.outcome = Outcome::NotDone;
            if (outcomeUnknown(result.error())) {
                Settled settled = Settled::Unclear;
                if (settle) {
                    auto check = settle();
                    settled = co_await std::move(check);
                }
                out.outcome = settled == Settled::Done      ? Outcome::Done
                              : settled == Settled::NotDone ? Outcome::NotDone
                                                            : Outcome::Unclear;
            }
        }
        out.message = messageFor(translator, out.outcome, out.error, successKey, successArgs);
        co_return out;
    }

    // The text for a settled write that cannot be told apart.
    static constexpr const char *kUnclearKey = "common.check_before_retry";

protected:
    void attached(AppContainer *container) override;
    // For a form made outside QML (tests, C++ owners) without a container.
    void setTranslator(Translator *translator);
    Translator *translator() const { return m_translator.data(); }
    QString t(const QString &key, const QVariantMap &args = {}) const;
    // The user's text for a failure; forms with their own wording override it.
    virtual QString describeError(const ApiError &error) const;

    void setBusy(bool busy);
    void setError(const ApiError &error);
    void setErrorKey(const QString &key, const QVariantMap &args = {});
    void clearError();

private:
    void beginSubmit();
    void endSubmit(Outcome outcome, const std::optional<ApiError> &error);
    static QString messageFor(const QPointer<Translator> &translator, Outcome outcome, const std::optional<ApiError> &error,
                              const QString &successKey, const QVariantMap &successArgs);

    QPointer<Translator> m_translator;
    QMetaObject::Connection m_revision;
    bool m_busy = false;
    Outcome m_outcome = Outcome::None;
    std::optional<ApiError> m_error;
    QString m_errorKey;
    QVariantMap m_errorArgs;
};

// For a write that answers with its error or none: the same as a result.
inline QCoro::Task<ApiResult<void>> asWriteResult(QCoro::Task<std::optional<ApiError>> write)
{
    const std::optional<ApiError> error = co_await std::move(write);
    co_return error ? ApiResult<void>::err(*error) : ApiResult<void>::ok();
}

} // namespace pelvo
