/*
 * Keeps the reports filter and announces real changes only: the setters build a changed copy, and
 * replace() drops one equal to the current filter.
 */
#include "reportfilterholder.h"

namespace pelvo {

ReportFilterHolder::ReportFilterHolder(QObject *parent)
    : QObject(parent)
{
}

void ReportFilterHolder::setAllBranches(bool all)
{
    replace(m_filter.withAllBranches(all));
}

void ReportFilterHolder::setPreset(ReportPreset preset)
{
    replace(m_filter.withPreset(preset));
}

void ReportFilterHolder::setCustomRange(const DateRange &range)
{
    if (!range.first().isValid() || !range.last().isValid())
        return;
    // Range and preset go in together, so listeners get one signal.
    replace(m_filter.withCustomRange(range).withPreset(ReportPreset::custom));
}

void ReportFilterHolder::replace(ReportFilter next)
{
    if (next == m_filter)
        return;
    m_filter = std::move(next);
    emit filterChanged();
}

} // namespace pelvo
