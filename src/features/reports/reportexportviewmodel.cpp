/*
 * Offers a report's downloads and runs one at a time. download() checks the request, then run()
 * asks the repository for the file of the query on screen, saves it and tells the outcome through
 * toast and downloadFinished. attach() has to come first, since run() returns at once without a
 * container and a holder.
 */
#include "reportexportviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "platform/filesaver.h"
#include "repositories/reports/reportsrepository.h"
#include "reportblocks.h"
#include "reportholder.h"
#include "reportsections.h"

namespace pelvo {

using namespace Qt::StringLiterals;

ReportExportViewModel::ReportExportViewModel(const ReportBlockBuilder *texts, QObject *parent)
    : QObject(parent)
    , m_texts(texts)
{
}

void ReportExportViewModel::attach(AppContainer *container, ReportHolder *holder)
{
    m_container = container;
    m_holder = holder;
}

QVariantList ReportExportViewModel::entries() const
{
    // Labels are translated on each call, so the static table holds only their keys.
    static const struct {
        ReportExport kind;
        const char *label;
        const char *icon;
    } entries[] = {{ReportExport::excel, "reports.export_excel", "grid_on"},
                   {ReportExport::pdf, "reports.export_pdf", "picture_as_pdf"},
                   {ReportExport::endOfDay, "reports.export_z", "receipt_long"},
                   {ReportExport::productsCsv, "reports.export_csv", "table_rows"}};
    QVariantList out;
    for (const auto &e : entries)
        out.append(QVariantMap{{u"kind"_s, int(e.kind)}, {u"label"_s, m_texts->t(QString::fromLatin1(e.label))},
                               {u"icon"_s, QString::fromLatin1(e.icon)},
                               {u"enabled"_s, e.kind != ReportExport::endOfDay || m_oneDay}});
    return out;
}

QString ReportExportViewModel::hint() const
{
    return m_oneDay ? QString() : m_texts->t(u"reports.z_one_day"_s);
}

void ReportExportViewModel::download(int kind, QRectF anchor)
{
    // The range check guards the cast below against other numbers from QML, and relies on
    // productsCsv being the highest kind.
    if (m_exporting || kind < 0 || kind > int(ReportExport::productsCsv))
        return;
    run(ReportExport(kind), anchor);
}

QCoro::Task<void> ReportExportViewModel::run(ReportExport kind, QRectF anchor)
{
    // This object may be destroyed while the request is awaited; the guarded pointer tells
    // afterwards whether members can still be touched.
    QPointer<ReportExportViewModel> self(this);
    if (!m_container)
        co_return;
    // The file holds what the screen shows: the period and scope of the report on it.
    if (!m_holder || !m_holder->hasData() || m_holder->shownQuery() != m_holder->queryNow())
        co_return;
    // An empty shownQuery differs from every query and has returned above, so there is a value to
    // dereference here.
    const ReportQuery query = *m_holder->shownQuery();
    // Without a translator the request falls back to "tr".
    const QString language = m_container->translator() ? m_container->translator()->language() : u"tr"_s;
    m_exporting = true;
    emit exportingChanged();
    QPointer<ReportsRepository> repository = m_container->reportsRepository();
    if (!repository)
        co_return;
    auto task = repository->exportReport(kind, query.branchId, query.first, language, query.preset, query.last);
    ApiResult<ReportFile> result = co_await std::move(task);
    if (!self)
        co_return;
    // Cleared before the outcome is announced, so a handler of toast or downloadFinished can start
    // the next download.
    m_exporting = false;
    emit exportingChanged();
    if (!result.isOk()) {
        emit toast(m_texts->t(u"reports.download_failed"_s), true);
        emit downloadFinished(QString());
        co_return;
    }
    const ReportFile &file = result.value();
    // The container may have gone during the await, which then counts as a failed save.
    const std::optional<QString> path = m_container ? FileSaver::of(m_container)->save(safeReportFileName(file.fileName(), kind), file.bytes(), anchor, ExistingFile::keep)
                                                    : std::nullopt;
    if (!path) {
        emit toast(m_texts->t(u"reports.download_failed"_s), true);
        emit downloadFinished(QString());
        co_return;
    }
    emit toast(m_texts->t(u"reports.saved_to"_s, {{u"path"_s, *path}}), false);
    emit downloadFinished(*path);
}

} // namespace pelvo
