/*
 * Hands each new staff context to the form, translator first, and then calls startForm(), so
 * overrides already find both in place.
 */
#include "staffformbase.h"

namespace pelvo {

StaffFormBase::StaffFormBase(QObject *parent)
    : FormBase(parent)
{
}

void StaffFormBase::attached(AppContainer *container)
{
    FormBase::attached(container);
    setContext(StaffContext::of(container));
}

void StaffFormBase::setContext(StaffContext context)
{
    m_context = std::move(context);
    setTranslator(m_context.translator);
    startForm();
}

} // namespace pelvo
