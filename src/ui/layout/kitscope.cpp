/*
 * Resolves the closest enclosing scope by walking up the parent items: afresh on each call in the
 * free functions, cached in the attached object, which looks again when an ancestor gets a new
 * parent.
 */
#include "layout/kitscope.h"

namespace pelvo {

namespace {
// The walk begins at the parent, so an item that is a scope itself gets the values of the next
// scope outside it.
template <typename T>
T *nearest(const QQuickItem *item)
{
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (auto *found = qobject_cast<T *>(p))
            return found;
    return nullptr;
}
} // namespace

KitScopeAttached::KitScopeAttached(QObject *owner)
    : QObject(owner)
    , m_item(qobject_cast<QQuickItem *>(owner))
{
    refresh();
}

void KitScopeAttached::refresh()
{
    // The old links go first, or former ancestors would keep calling refresh.
    for (const auto &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    m_glass = nearest<OnGlassScope>(m_item);
    m_inset = nearest<BottomBarInset>(m_item);
    if (m_glass)
        m_links << connect(m_glass, &OnGlassScope::onGlassChanged, this, &KitScopeAttached::changed);
    if (m_inset)
        m_links << connect(m_inset, &BottomBarInset::barHeightChanged, this, &KitScopeAttached::changed);
    // Items are often placed (reparented) after they were created: follow every ancestor's move.
    for (QQuickItem *p = m_item; p; p = p->parentItem())
        m_links << connect(p, &QQuickItem::parentChanged, this, &KitScopeAttached::refresh, Qt::UniqueConnection);
    // Emitted even when the same scopes were found again.
    emit changed();
}

bool isOnGlass(const QQuickItem *view)
{
    const auto *scope = nearest<OnGlassScope>(view);
    return scope && scope->onGlass();
}

qreal readBottomBarHeight(const QQuickItem *view)
{
    const auto *inset = nearest<BottomBarInset>(view);
    return inset ? inset->barHeight() : 0;
}

} // namespace pelvo
