/*
 * Keeps what a writing form shows: the busy flag, the last error and the last outcome, announced
 * through the one changed signal. submit calls beginSubmit, awaits the write and calls endSubmit
 * if the form still exists. The error is held as an ApiError or as a text key with arguments and
 * put into words when errorText is read, so after a language switch it is enough to emit changed
 * again.
 */
#include "forms/formbase.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"

namespace pelvo {

FormBase::FormBase(QObject *parent)
    : ViewModelBase(parent)
{
}

bool FormBase::outcomeUnknown(const ApiError &error)
{
    // A server error with status 422 counts as not done at once; one with 503 goes through settle
    // first.
    return error.isNetworkError() || error.isUnknownError() || (error.isServerError() && error.statusCode() >= 500);
}

void FormBase::attached(AppContainer *container)
{
    setTranslator(container->translator());
}

void FormBase::setTranslator(Translator *translator)
{
    if (m_translator == translator)
        return;
    disconnect(m_revision);
    m_translator = translator;
    if (translator)
        m_revision = connect(translator, &Translator::revisionChanged, this, &FormBase::changed);
}

QString FormBase::t(const QString &key, const QVariantMap &args) const
{
    return m_translator ? m_translator->t(key, args) : key;
}

QString FormBase::describeError(const ApiError &error) const
{
    return m_translator ? errorMessage(error, *m_translator) : errorMessage(error);
}

QString FormBase::errorText() const
{
    // The key wins over the ApiError; setError and setErrorKey each clear the other kind.
    if (!m_errorKey.isEmpty())
        return t(m_errorKey, m_errorArgs);
    if (m_error)
        return describeError(*m_error);
    return {};
}

void FormBase::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

void FormBase::setError(const ApiError &error)
{
    m_error = error;
    m_errorKey.clear();
    m_errorArgs.clear();
    emit changed();
}

void FormBase::setErrorKey(const QString &key, const QVariantMap &args)
{
    m_error.reset();
    m_errorKey = key;
    m_errorArgs = args;
    emit changed();
}

void FormBase::clearError()
{
    if (!m_error && m_errorKey.isEmpty())
        return;
    m_error.reset();
    m_errorKey.clear();
    m_errorArgs.clear();
    emit changed();
}

void FormBase::beginSubmit()
{
    // Set directly rather than through setBusy and clearError, so listeners get one signal, with
    // the flag, outcome and error already consistent.
    m_busy = true;
    m_outcome = Outcome::None;
    m_error.reset();
    m_errorKey.clear();
    m_errorArgs.clear();
    emit changed();
}

void FormBase::endSubmit(Outcome outcome, const std::optional<ApiError> &error)
{
    m_busy = false;
    m_outcome = outcome;
    // A write settled as Done still carries the failure that led to the reload; it is not stored
    // here, so errorText stays empty.
    if (outcome == Outcome::NotDone && error)
        m_error = error;
    else if (outcome == Outcome::Unclear)
        m_errorKey = QString::fromLatin1(kUnclearKey);
    emit changed();
}

QString FormBase::messageFor(const QPointer<Translator> &translator, Outcome outcome, const std::optional<ApiError> &error,
                             const QString &successKey, const QVariantMap &successArgs)
{
    auto text = [&](const QString &key, const QVariantMap &args) { return translator ? translator->t(key, args) : key; };
    switch (outcome) {
    case Outcome::Done: return successKey.isEmpty() ? QString() : text(successKey, successArgs);
    case Outcome::Unclear: return text(QString::fromLatin1(kUnclearKey), {});
    case Outcome::NotDone:
        if (!error)
            return {};
        // The form may be gone by now; its own wording then gives way to the common one.
        return translator ? errorMessage(*error, *translator) : errorMessage(*error);
    case Outcome::None: break;
    }
    return {};
}

} // namespace pelvo
