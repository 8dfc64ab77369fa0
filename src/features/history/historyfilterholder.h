#pragma once

#include "records/filters.h"

#include <QDate>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The closed-bill history's period, one for the app and kept in memory only; it starts with
// the whole history.
class HistoryFilterHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")
    Q_PROPERTY(pelvo::HistoryPeriodEnum::Value period READ period WRITE setPeriod NOTIFY filterChanged)
    // A custom range is in force: period custom with a first day.
    Q_PROPERTY(bool hasCustomRange READ hasCustomRange NOTIFY filterChanged)
    // Invalid dates for none.
    Q_PROPERTY(QDate from READ fromDate NOTIFY filterChanged)
    Q_PROPERTY(QDate to READ toDate NOTIFY filterChanged)

public:
    explicit HistoryFilterHolder(QObject *parent = nullptr);

    const HistoryFilter &filter() const { return m_filter; }
    HistoryPeriod period() const { return m_filter.period(); }
    bool hasCustomRange() const { return m_filter.period() == HistoryPeriod::custom && m_filter.from().has_value(); }
    QDate fromDate() const { return m_filter.from().value_or(QDate()); }
    QDate toDate() const { return m_filter.to().value_or(QDate()); }

    // A new filter with that period and no dates: a custom range in force is dropped.
    void setPeriod(HistoryPeriod period);
    // Period custom from the first to the last day; an invalid last day means the first day alone.
    Q_INVOKABLE void setCustomRange(QDate first, QDate last);

signals:
    void filterChanged();

private:
    void replace(HistoryFilter next);

    HistoryFilter m_filter;
};

} // namespace pelvo
