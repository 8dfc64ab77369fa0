/*
 * Runs the loading, ready and error states of a holder whose data and loading live in its
 * subclass. start checks that loading is allowed and calls startLoad with a generation number and
 * the quiet flag; finishOk or finishErr then records the result. A quiet load keeps the old data
 * in view and raises only the refreshing flag.
 */
#include "holders/stateholder.h"

#include "i18n/translator.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHolders, "pelvo.holders")

namespace pelvo {

StateHolder::StateHolder(QObject *parent)
    : QObject(parent)
{
    // Every status change may bring or take an error.
    connect(this, &StateHolder::statusChanged, this, &StateHolder::errorMessageChanged);
}

void StateHolder::setTranslator(Translator *translator)
{
    if (m_translator == translator)
        return;
    disconnect(m_translatorConnection);
    m_translator = translator;
    if (m_translator)
        m_translatorConnection = connect(m_translator, &Translator::revisionChanged, this, [this] {
            if (m_error)
                emit errorMessageChanged();
        });
    if (m_error)
        emit errorMessageChanged();
}

// Asked at each start; setting it does not reload. An empty rule lets every load through.
void StateHolder::setAccessRule(AccessRule rule)
{
    m_access = std::move(rule);
}

QString StateHolder::errorMessage() const
{
    if (!m_error)
        return {};
    return m_translator ? pelvo::errorMessage(*m_error, *m_translator) : pelvo::errorMessage(*m_error);
}

void StateHolder::start(bool quiet)
{
    // Raised even when the load is refused below, so a load already under way carries an older
    // number.
    const quint64 generation = ++m_generation;
    if (!canLoad() || (m_access && !m_access())) {
        setRefreshing(false);
        m_error.reset();
        clearData();
        setStatus(HolderStatus::loading);
        return;
    }
    // Quiet only while there is something to keep showing.
    quiet = quiet && hasData();
    if (quiet) {
        setRefreshing(true);
    } else {
        setRefreshing(false);
        // Cleared before the status changes, because statusChanged also makes listeners read
        // errorMessage again.
        m_error.reset();
        setStatus(HolderStatus::loading);
    }
    startLoad(generation, quiet);
}

void StateHolder::restart()
{
    // start raises the number once more, so a restart at generation 4 loads as 6.
    ++m_generation;
    m_error.reset();
    setRefreshing(false);
    clearData();
    setStatus(HolderStatus::loading);
    emit restarted();
    start(false);
}

void StateHolder::finishOk()
{
    m_error.reset();
    setRefreshing(false);
    // Emitted even when the status stays ready: the error text may have gone.
    m_status = HolderStatus::ready;
    emit statusChanged();
}

void StateHolder::finishErr(const ApiError &error, bool quiet)
{
    setRefreshing(false);
    // Data is checked again, as it may have gone since the load began; without it the failure is
    // shown like any other.
    if (quiet && hasData()) {
        qCDebug(lcHolders) << "quiet reload failed, keeping the data:" << error.toString();
        if (m_status != HolderStatus::ready)
            setStatus(HolderStatus::ready);
        return;
    }
    clearData();
    m_error = error;
    // Set without setStatus, which would stay silent when one error follows another and leave the
    // old text showing.
    m_status = HolderStatus::error;
    emit statusChanged();
}

void StateHolder::setStatus(HolderStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void StateHolder::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged();
}

} // namespace pelvo
