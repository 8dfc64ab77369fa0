#include "container/holderfamily.h"

namespace pelvo {

HolderLease::HolderLease(QObject *parent)
    : QObject(parent)
{
}

HolderLease::~HolderLease()
{
    releaseHeld();
}

void HolderLease::setFamily(HolderFamily *family)
{
    if (m_family == family)
        return;
    m_family = family;
    emit familyChanged();
    rebind();
}

void HolderLease::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    emit keyChanged();
    rebind();
}

void HolderLease::componentComplete()
{
    m_complete = true;
    rebind();
}

void HolderLease::rebind()
{
    // QML sets family and key one after the other; the share is taken once both are there.
    if (!m_complete)
        return;
    if (m_family == m_heldFamily && m_key == m_heldKey && (m_holder || m_key.isEmpty()))
        return;
    QPointer<HolderFamily> previousFamily = m_heldFamily;
    const QString previousKey = m_heldKey;
    const bool heldBefore = !m_heldKey.isEmpty() && previousFamily;

    QObject *next = (m_family && !m_key.isEmpty()) ? m_family->acquireObject(m_key) : nullptr;
    m_heldFamily = next ? m_family : nullptr;
    m_heldKey = next ? m_key : QString();
    const bool changed = m_holder != next;
    m_holder = next;
    if (changed)
        emit holderChanged();
    // Released last: the same key in the same family keeps its holder alive throughout.
    if (heldBefore && previousFamily)
        previousFamily->releaseObject(previousKey);
}

void HolderLease::releaseHeld()
{
    if (m_heldFamily && !m_heldKey.isEmpty())
        m_heldFamily->releaseObject(m_heldKey);
    m_heldFamily = nullptr;
    m_heldKey.clear();
    m_holder = nullptr;
}

} // namespace pelvo
