#pragma once

#include "records/filters.h"

#include <QDate>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The reports screen's period and scope, one for the app and kept in memory only: every run
// starts with today for the selected branch.
class ReportFilterHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")
    Q_PROPERTY(pelvo::ReportPresetEnum::Value preset READ preset WRITE setPreset NOTIFY filterChanged)
    Q_PROPERTY(bool allBranches READ allBranches WRITE setAllBranches NOTIFY filterChanged)
    Q_PROPERTY(bool hasCustomRange READ hasCustomRange NOTIFY filterChanged)
    // Invalid dates while no custom range was ever chosen.
    Q_PROPERTY(QDate customFirst READ customFirst NOTIFY filterChanged)
    Q_PROPERTY(QDate customLast READ customLast NOTIFY filterChanged)

public:
    explicit ReportFilterHolder(QObject *parent = nullptr);

    const ReportFilter &filter() const { return m_filter; }
    ReportPreset preset() const { return m_filter.preset(); }
    bool allBranches() const { return m_filter.allBranches(); }
    bool hasCustomRange() const { return m_filter.customRange().has_value(); }
    QDate customFirst() const { return hasCustomRange() ? m_filter.customRange()->first() : QDate(); }
    QDate customLast() const { return hasCustomRange() ? m_filter.customRange()->last() : QDate(); }

    void setAllBranches(bool all);
    // Keeps a chosen custom range for when custom is picked again.
    void setPreset(ReportPreset preset);
    // Switches to custom with the range; a range with an invalid day is ignored.
    void setCustomRange(const DateRange &range);
    Q_INVOKABLE void setCustomRange(QDate first, QDate last) { setCustomRange(DateRange(first, last)); }
    // Back to today for the selected branch, for the next user.
    void reset() { replace(ReportFilter()); }

signals:
    void filterChanged();

private:
    void replace(ReportFilter next);

    ReportFilter m_filter;
};

} // namespace pelvo
