#pragma once

#include "reportfigures.h"
#include "routes.h"

namespace sandbox {

class ConfigRoutes;

// The report summary of a period and its export as a spreadsheet, a PDF, an end-of-day PDF or
// the product sales as CSV, all from the bills the sandbox holds.
class ReportRoutes : public Routes
{
public:
    ReportRoutes(SandboxServer &server, const ConfigRoutes &config);

private:
    // The scope a request asks for, or the error reply that refuses it.
    std::optional<Reply> readScope(const Request &r, const Caller &caller, ReportScope &scope) const;
    QString currency() const;

    const ConfigRoutes &m_config;
};

// The files, exposed for the tests of their content; words in `lang` ("tr" or English).
QByteArray reportXlsx(const QJsonObject &summary, const QString &lang);
// None without a GUI application, which PDF text needs.
std::optional<QByteArray> reportPdf(const QJsonObject &summary, bool endOfDay, const QString &lang);
QByteArray productsCsv(const QJsonObject &summary);
// attachment; filename="…"; filename*=UTF-8''…
QByteArray contentDisposition(const QString &fileName);

} // namespace sandbox
