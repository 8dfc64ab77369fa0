#pragma once

#include "enums.h"
#include "textform.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace pelvo {

// A span of local calendar days, both ends included.
class DateRange
{
public:
    DateRange() = default;
    DateRange(QDate first, QDate last) : m_first(first), m_last(last) {}

    [[nodiscard]] QDate first() const { return m_first; }
    [[nodiscard]] QDate last() const { return m_last; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"DateRange").field(u"first", m_first).field(u"last", m_last).done();
    }
    bool operator==(const DateRange &) const = default;
    friend size_t qHash(const DateRange &r, size_t seed = 0)
    {
        return hashing::Fold(u"DateRange", seed).all(r.m_first, r.m_last);
    }

private:
    QDate m_first;
    QDate m_last;
};

// The period of the reports screen. The default is today for the selected branch. A custom range,
// once chosen, stays with the filter: picking a preset only sets it aside.
class ReportFilter
{
public:
    ReportFilter() = default;
    ReportFilter(ReportPreset preset, std::optional<DateRange> customRange, bool allBranches)
        : m_preset(preset), m_customRange(std::move(customRange)), m_allBranches(allBranches) {}

    [[nodiscard]] ReportPreset preset() const { return m_preset; }
    [[nodiscard]] const std::optional<DateRange> &customRange() const { return m_customRange; }
    [[nodiscard]] bool allBranches() const { return m_allBranches; }

    // Copies with one field replaced; there is deliberately no copy without the custom range.
    [[nodiscard]] ReportFilter withPreset(ReportPreset preset) const { return {preset, m_customRange, m_allBranches}; }
    [[nodiscard]] ReportFilter withCustomRange(DateRange range) const { return {m_preset, range, m_allBranches}; }
    [[nodiscard]] ReportFilter withAllBranches(bool all) const { return {m_preset, m_customRange, all}; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ReportFilter")
            .field(u"preset", m_preset)
            .field(u"customRange", m_customRange)
            .field(u"allBranches", m_allBranches)
            .done();
    }
    bool operator==(const ReportFilter &) const = default;
    friend size_t qHash(const ReportFilter &r, size_t seed = 0)
    {
        return hashing::Fold(u"ReportFilter", seed).all(r.m_preset, r.m_customRange, r.m_allBranches);
    }

private:
    ReportPreset m_preset = ReportPreset::today;
    std::optional<DateRange> m_customRange;
    bool m_allBranches = false;
};

// The first and last day a report covers, both included; calendar arithmetic on the local date
// of `now`, so month and year ends roll over. Custom without a range is today.
[[nodiscard]] DateRange computeReportRange(const ReportFilter &filter, const QDateTime &now);
// Why a picked range cannot be reported on, or none. A range ending after today is refused
// before its length is looked at; up to 366 days (a leap year) are accepted.
[[nodiscard]] std::optional<ReportRangeError> validateReportRange(const DateRange &range, const QDateTime &now);

// The period of the closed-bill history; `from` and `to` are the first and last day of a custom range.
class HistoryFilter
{
public:
    HistoryFilter() = default;
    HistoryFilter(HistoryPeriod period, std::optional<QDate> from, std::optional<QDate> to)
        : m_period(period), m_from(std::move(from)), m_to(std::move(to)) {}

    [[nodiscard]] HistoryPeriod period() const { return m_period; }
    [[nodiscard]] const std::optional<QDate> &from() const { return m_from; }
    [[nodiscard]] const std::optional<QDate> &to() const { return m_to; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"HistoryFilter")
            .field(u"period", m_period)
            .field(u"from", m_from)
            .field(u"to", m_to)
            .done();
    }
    bool operator==(const HistoryFilter &) const = default;
    friend size_t qHash(const HistoryFilter &r, size_t seed = 0)
    {
        return hashing::Fold(u"HistoryFilter", seed).all(r.m_period, r.m_from, r.m_to);
    }

private:
    HistoryPeriod m_period = HistoryPeriod::all;
    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
};

// The bounds the history asks the service for: local midnights, `to` excluded. Neither bound
// means the whole history.
class HistoryRange
{
public:
    HistoryRange() = default;
    HistoryRange(std::optional<QDateTime> from, std::optional<QDateTime> to)
        : m_from(std::move(from)), m_to(std::move(to)) {}

    [[nodiscard]] const std::optional<QDateTime> &from() const { return m_from; }
    [[nodiscard]] const std::optional<QDateTime> &to() const { return m_to; }
    [[nodiscard]] bool isUnbounded() const { return !m_from && !m_to; }

    bool operator==(const HistoryRange &) const = default;
    friend size_t qHash(const HistoryRange &r, size_t seed = 0)
    {
        return hashing::Fold(u"HistoryRange", seed).all(r.m_from, r.m_to);
    }

private:
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;
};
// The same span under the name the history loader knows it by.
using HistoryDateSpan = HistoryRange;

// The bounds of a history filter at `now`. A custom range without a first day is no range; one
// without a last day is its first day alone.
[[nodiscard]] HistoryRange historyRangeFor(const HistoryFilter &filter, const QDateTime &now);

// What the reviews screen shows. The product id only means something for target product.
class ReviewFilter
{
public:
    ReviewFilter() = default;
    ReviewFilter(ReviewTarget target, std::optional<QString> productId, std::optional<int> rating, std::optional<ReviewStatus> status)
        : m_target(target), m_productId(std::move(productId)), m_rating(rating), m_status(status) {}

    [[nodiscard]] ReviewTarget target() const { return m_target; }
    [[nodiscard]] const std::optional<QString> &productId() const { return m_productId; }
    [[nodiscard]] const std::optional<int> &rating() const { return m_rating; }
    [[nodiscard]] const std::optional<ReviewStatus> &status() const { return m_status; }
    // Every review of the branch; the screen's empty text and clear button go by it.
    [[nodiscard]] bool isUnfiltered() const { return m_target == ReviewTarget::all && !m_rating && !m_status; }

    // A product id survives only with target product, so a stale one is never sent.
    [[nodiscard]] ReviewFilter withTarget(ReviewTarget target, std::optional<QString> productId) const
    {
        return {target, target == ReviewTarget::product ? std::move(productId) : std::nullopt, m_rating, m_status};
    }
    [[nodiscard]] ReviewFilter withRating(std::optional<int> rating) const { return {m_target, m_productId, rating, m_status}; }
    [[nodiscard]] ReviewFilter withStatus(std::optional<ReviewStatus> status) const { return {m_target, m_productId, m_rating, status}; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ReviewFilter")
            .field(u"target", m_target)
            .field(u"productId", m_productId)
            .field(u"rating", m_rating)
            .field(u"status", m_status)
            .done();
    }
    bool operator==(const ReviewFilter &) const = default;
    friend size_t qHash(const ReviewFilter &r, size_t seed = 0)
    {
        return hashing::Fold(u"ReviewFilter", seed).all(r.m_target, r.m_productId, r.m_rating, r.m_status);
    }

private:
    ReviewTarget m_target = ReviewTarget::all;
    std::optional<QString> m_productId;
    std::optional<int> m_rating;
    std::optional<ReviewStatus> m_status;
};

} // namespace pelvo
