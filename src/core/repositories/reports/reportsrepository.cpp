/*
 * Builds the report queries, fetches daily, ranged and exported reports, and works out a name for
 * an exported file. The free functions do the pure text work, and the repository methods wrap
 * their requests in coroutine lambdas run by api::call. Inside those lambdas a failure is thrown
 * as ApiError, and the caller receives it as an ApiResult. Export queries extend the range query,
 * so both kinds of request describe a period the same way.
 */
#include "repositories/reports/reportsrepository.h"

#include "api/apicall.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace pelvo {

using namespace Qt::StringLiterals;

QUrlQuery reportRangeQuery(const std::optional<QString> &branchId, QDate first, const std::optional<QString> &presetWire,
                           QDate last)
{
    QUrlQuery query;
    // A preset replaces both dates in the query; the dates still matter to fetchReportSummary,
    // which uses them for its fallback and for reading the reply.
    if (presetWire) {
        query.addQueryItem(u"preset"_s, *presetWire);
    } else {
        query.addQueryItem(u"from"_s, formatReportDate(first));
        query.addQueryItem(u"to"_s, formatReportDate(last));
    }
    if (branchId)
        query.addQueryItem(u"branch_id"_s, *branchId);
    return query;
}

QUrlQuery reportExportQuery(ReportExport kind, const std::optional<QString> &branchId, QDate first,
                            const QString &language, const std::optional<QString> &presetWire, QDate last)
{
    QUrlQuery query = reportRangeQuery(branchId, first, presetWire, last);
    // The PDF report and the end-of-day file share the format "pdf", so "kind" is what tells them
    // apart. The CSV names a table instead, and the workbook needs only its format.
    switch (kind) {
    case ReportExport::excel: query.addQueryItem(u"format"_s, u"xlsx"_s); break;
    case ReportExport::pdf:
        query.addQueryItem(u"format"_s, u"pdf"_s);
        query.addQueryItem(u"kind"_s, u"report"_s);
        break;
    case ReportExport::endOfDay:
        query.addQueryItem(u"format"_s, u"pdf"_s);
        query.addQueryItem(u"kind"_s, u"z"_s);
        break;
    case ReportExport::productsCsv:
        query.addQueryItem(u"format"_s, u"csv"_s);
        query.addQueryItem(u"table"_s, u"products"_s);
        break;
    }
    query.addQueryItem(u"lang"_s, language);
    return query;
}

namespace {
// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which percentDecode takes
// as a broken escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent escapes to bytes, read as UTF-8; a "+" stays a "+". None for a broken escape or bytes
// that are not UTF-8.
std::optional<QString> percentDecode(const QString &text)
{
    // Working on bytes rather than characters lets one letter span several escapes: "%C3%A9"
    // becomes the bytes C3 A9, which decode together to "é". Unescaped non-ASCII letters pass
    // through as their own UTF-8 bytes.
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 and it is refused,
        // while "%41" has size 3 and gives "A".
        if (i + 2 >= in.size())
            return std::nullopt;
        const int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.append(char(hi * 16 + lo));
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString decoded = decoder.decode(out);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}
} // namespace

int dispositionCount(const QString &value)
{
    // Commas inside quotes belong to a name; every other comma starts another header's value.
    int count = value.trimmed().isEmpty() ? 0 : 1;
    // Each quote flips the state, so filename="a,b.pdf" counts as 1, and the same value followed
    // by , inline counts as 2. Blank input starts from 0.
    bool quoted = false;
    for (const QChar c : value) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            ++count;
    }
    return count;
}

// A broken escape in the extended form gives none at once; the plain name beside it is not tried.
std::optional<QString> fileNameFromDisposition(const QString &value)
{
    static const QRegularExpression extended(u"filename\\*=(?:UTF-8'')?\"?([^\";]+)\"?"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    // The "=" must follow "filename" directly, so this pattern cannot match the extended
    // "filename*=".
    static const QRegularExpression plain(u"filename=\"?([^\";]+)\"?"_s, QRegularExpression::CaseInsensitiveOption);
    // The extended form wins wherever it stands: a plain name beside it is the fallback for
    // readers that do not know it. Only the extended form is percent-encoded.
    if (const QRegularExpressionMatch m = extended.match(value); m.hasMatch())
        return percentDecode(m.captured(1));
    if (const QRegularExpressionMatch m = plain.match(value); m.hasMatch())
        return m.captured(1);
    return u"download"_s;
}

ReportsRepository::ReportsRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<DailyReport>> ReportsRepository::loadFloorSummary(QString branchId)
{
    // A coroutine lambda reads its captures from the closure, not from its own frame, so the
    // closure has to outlive the run; it is moved into api::call for that reason.
    auto call = [branchId](ApiClient &api) -> QCoro::Task<DailyReport> {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("branch_id"), branchId);
        const QJsonObject reply = co_await api.getJson(QStringLiteral("/reports/daily"), query);
        // An unreadable reply is thrown like a failed request, so callers meet a single kind of
        // failure.
        auto read = DailyReport::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("daily report: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = api::call(m_api, std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<ReportResult>> ReportsRepository::fetchReportSummary(std::optional<QString> branchId, QDate first,
                                                                           std::optional<QString> presetWire, QDate last)
{
    auto call = [branchId, first, presetWire, last](ApiClient &api) -> QCoro::Task<ReportResult> {
        QJsonObject reply;
        // C++ does not allow co_await inside a catch handler, so the handler only sets this flag
        // and the second request is made after it.
        bool fallback = false;
        try {
            reply = co_await api.getJson(QStringLiteral("/reports/summary"), reportRangeQuery(branchId, first, presetWire, last));
        } catch (const ApiError &error) {
            // An older service knows only the daily report; that serves a one-day range.
            if (!(error.isServerError() && error.statusCode() == 404 && formatReportDate(first) == formatReportDate(last)))
                throw;
            fallback = true;
        }
        if (fallback) {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("date"), formatReportDate(first));
            if (branchId)
                query.addQueryItem(QStringLiteral("branch_id"), *branchId);
            reply = co_await api.getJson(QStringLiteral("/reports/daily"), query);
            // The daily reply describes one day at its top level. Wrapping its revenue and bill
            // count in a one-element "days" array gives it the shape of a ranged report, so
            // readReportResult below handles both replies: a day with 12 closed bills becomes one
            // entry with 12.
            reply.insert(QStringLiteral("days"),
                         QJsonArray{QJsonObject{{QStringLiteral("date"), formatReportDate(first)},
                                                {QStringLiteral("revenue"), reply.value(QStringLiteral("revenue"))},
                                                {QStringLiteral("closed_bills"), reply.value(QStringLiteral("closed_bills"))}}});
        }
        auto read = readReportResult(reply, first, last);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("report: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = api::call(m_api, std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<ReportFile>> ReportsRepository::exportReport(ReportExport kind, std::optional<QString> branchId,
                                                                   QDate first, QString language,
                                                                   std::optional<QString> presetWire, QDate last)
{
    auto call = [kind, branchId, first, language, presetWire, last](ApiClient &api) -> QCoro::Task<ReportFile> {
        const ApiBytesReply reply =
            co_await api.getBytes(QStringLiteral("/reports/export"), reportExportQuery(kind, branchId, first, language, presetWire, last));
        // Collected in a list rather than stopping at the first match, because a second value
        // would make the file name ambiguous.
        QStringList dispositions;
        for (const auto &[name, value] : reply.headers)
            if (name.compare("content-disposition", Qt::CaseInsensitive) == 0)
                dispositions.append(QString::fromUtf8(value));
        // The network layer joins repeated headers with a comma, so two of them arrive as one value.
        if (dispositions.size() == 1 && dispositionCount(dispositions.first()) > 1)
            dispositions.append(QString());
        // Catches separate headers as well as a joined one, for which the empty entry above raised
        // the size to 2.
        if (dispositions.size() > 1)
            throw ApiError::unknownError(QStringLiteral("export: more than one Content-Disposition"));
        // With no such header value(0) is an empty string, which matches neither pattern and
        // yields "download".
        const auto name = fileNameFromDisposition(dispositions.value(0));
        if (!name)
            throw ApiError::unknownError(QStringLiteral("export: the file name has a broken escape"));
        co_return ReportFile(reply.body, *name);
    };
    auto task = api::call(m_api, std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
