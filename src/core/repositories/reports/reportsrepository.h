#pragma once

#include "api/apiresult.h"
#include "records/enums.h"
#include "records/report.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QUrlQuery>

#include <optional>

namespace pelvo {

class ApiClient;

// A file the service produced: its bytes and the name its reply suggested.
class ReportFile
{
public:
    ReportFile() = default;
    ReportFile(QByteArray bytes, QString fileName) : m_bytes(std::move(bytes)), m_fileName(std::move(fileName)) {}

    [[nodiscard]] const QByteArray &bytes() const { return m_bytes; }
    [[nodiscard]] const QString &fileName() const { return m_fileName; }

    bool operator==(const ReportFile &) const = default;

private:
    QByteArray m_bytes;
    QString m_fileName;
};

// The query of a report range: the preset when there is one, else the two days; then the branch.
[[nodiscard]] QUrlQuery reportRangeQuery(const std::optional<QString> &branchId, QDate first,
                                         const std::optional<QString> &presetWire, QDate last);
// The query of an export: the range, then the kind's keys, then the language.
[[nodiscard]] QUrlQuery reportExportQuery(ReportExport kind, const std::optional<QString> &branchId, QDate first,
                                          const QString &language, const std::optional<QString> &presetWire, QDate last);
// The name a Content-Disposition value suggests: the first filename*= in it with its percent
// escapes decoded as UTF-8, else the first filename=; "download" when there is none; none when an
// escape is broken.
[[nodiscard]] std::optional<QString> fileNameFromDisposition(const QString &value);

// How many Content-Disposition values one header line holds (repeated headers arrive joined by
// commas).
[[nodiscard]] int dispositionCount(const QString &value);

// The report calls. Owned by the container; every call returns its failure as a value.
class ReportsRepository : public QObject
{
    Q_OBJECT

public:
    explicit ReportsRepository(ApiClient *api, QObject *parent = nullptr);

    // GET /reports/daily for one branch without a date: the service's today.
    [[nodiscard]] QCoro::Task<ApiResult<DailyReport>> loadFloorSummary(QString branchId);
    // GET /reports/summary. A one-day range the service answers with 404 is asked again as that
    // day's daily report.
    [[nodiscard]] QCoro::Task<ApiResult<ReportResult>> fetchReportSummary(std::optional<QString> branchId, QDate first,
                                                                          std::optional<QString> presetWire, QDate last);
    // GET /reports/export: the file's bytes and its suggested name.
    [[nodiscard]] QCoro::Task<ApiResult<ReportFile>> exportReport(ReportExport kind, std::optional<QString> branchId,
                                                                  QDate first, QString language,
                                                                  std::optional<QString> presetWire, QDate last);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
