/*
 * Holds a report filter that is changed by replacement: each setter derives a new one, and
 * filterChanged goes out only when it differs.
 */
#include "reportfilternotifier.h"

namespace pelvo {

ReportFilterNotifier::ReportFilterNotifier(QObject *parent)
    : QObject(parent)
{
}

void ReportFilterNotifier::setAllBranches(bool all)
{
    replace(m_filter.withAllBranches(all));
}

void ReportFilterNotifier::setPreset(ReportPreset preset)
{
    replace(m_filter.withPreset(preset));
}

void ReportFilterNotifier::setCustomRange(const DateRange &range)
{
    if (!range.first().isValid() || !range.last().isValid())
        return;
    // One replace() for both parts keeps listeners from seeing the range without its preset.
    replace(m_filter.withCustomRange(range).withPreset(ReportPreset::custom));
}

void ReportFilterNotifier::replace(ReportFilter next)
{
    if (next == m_filter)
        return;
    m_filter = std::move(next);
    emit filterChanged();
}

} // namespace pelvo
