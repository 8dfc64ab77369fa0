#pragma once

#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The state of the calendar range picker: the month shown, the bounds, and the first and last
// day picked. The first pick starts a range, the second closes it (in either order); a third
// starts again. Days outside the bounds cannot be picked.
class DateRangeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool complete READ complete NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    // Seven weekday names from Monday: the narrow ones, or the short ones where narrow names
    // repeat ("P S Ç P C C P" in Turkish).
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY changed)
    // 42 cells, Monday first: {date, day, inMonth, enabled, selected, inRange, today, focused, label}.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)

public:
    explicit DateRangeViewModel(QObject *parent = nullptr);

    QDate minimumDate() const { return m_min; }
    void setMinimumDate(QDate d);
    QDate maximumDate() const { return m_max; }
    void setMaximumDate(QDate d);
    QDate today() const { return m_today; }
    void setToday(QDate d);
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    QDate focusDate() const { return m_focus; }
    bool complete() const { return m_first.isValid() && m_last.isValid(); }
    QString monthTitle() const;
    QString rangeText() const;
    bool canPrevious() const;
    bool canNext() const;
    QStringList weekdayNames() const;
    static QStringList weekdayNamesFor(const QString &localeName);
    QVariantList cells() const;

    // Shows the range and its month.
    Q_INVOKABLE void setRange(QDate first, QDate last);
    // Today, the bounds and the range shown first, in one go.
    Q_INVOKABLE void setup(QDate today, QDate minimum, QDate maximum, QDate first, QDate last);
    // {first, last} once both are picked, else undefined.
    Q_INVOKABLE QVariant chosen() const;
    Q_INVOKABLE bool pick(QDate day);
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // Arrow keys: the focus moves by days, within the bounds, and the month follows it.
    Q_INVOKABLE void moveFocus(int days);
    Q_INVOKABLE bool pickFocused() { return pick(m_focus); }
    // Cell i of `cells`.
    Q_INVOKABLE bool pickCell(int index);

signals:
    void changed();

private:
    bool allowed(QDate d) const;
    void showMonthOf(QDate d);

    QDate m_min, m_max, m_today, m_first, m_last, m_focus;
    int m_year = 2024, m_month = 1;
};

} // namespace pelvo
