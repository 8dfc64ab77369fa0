/*
 * Runs the expand, submit and finish cycle, with the busy flag blocking a second submit until
 * finish() clears it.
 */
#include "reopenform.h"

namespace pelvo {

void ReopenForm::setReasonText(const QString &text)
{
    if (text == m_reasonText)
        return;
    m_reasonText = text;
    emit changed();
}

void ReopenForm::expand()
{
    if (m_expanded || m_busy)
        return;
    m_expanded = true;
    emit changed();
}

void ReopenForm::submit()
{
    if (!canSubmit())
        return;
    m_busy = true;
    emit changed();
    emit submitRequested(m_reasonText.trimmed());
}

void ReopenForm::finish(bool ok)
{
    m_busy = false;
    if (ok) {
        m_expanded = false;
        m_reasonText.clear();
    }
    emit changed();
    // Sent after changed(), so listeners find the form already folded.
    if (ok)
        emit done();
}

} // namespace pelvo
