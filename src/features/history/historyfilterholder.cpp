/*
 * Holds the history's period filter; both setters build a whole new value and pass it to
 * replace(), which stores it and signals only a real difference, so choosing the same period twice
 * reloads nothing.
 */
#include "historyfilterholder.h"

namespace pelvo {

HistoryFilterHolder::HistoryFilterHolder(QObject *parent)
    : QObject(parent)
{
}

void HistoryFilterHolder::setPeriod(HistoryPeriod period)
{
    replace(HistoryFilter(period, std::nullopt, std::nullopt));
}

void HistoryFilterHolder::setCustomRange(QDate first, QDate last)
{
    replace(HistoryFilter(HistoryPeriod::custom, first.isValid() ? std::optional<QDate>(first) : std::nullopt,
                          last.isValid() ? std::optional<QDate>(last) : std::nullopt));
}

void HistoryFilterHolder::replace(HistoryFilter next)
{
    if (next == m_filter)
        return;
    m_filter = std::move(next);
    emit filterChanged();
}

} // namespace pelvo
