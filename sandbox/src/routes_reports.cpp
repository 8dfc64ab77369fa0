/*
 * Turns a request's period and branches into a sales summary and sends it as JSON or as an XLSX,
 * PDF or CSV file. Both routes first pass through readScope, which checks the permission and fills
 * the scope; the summary is then computed once and handed to a renderer. The renderers read
 * nothing but that summary object, so the formats draw on the same figures. Money travels as whole
 * hundredths, and each renderer decides how to show it.
 */
#include "routes_reports.h"

#include "routes_config.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace sandbox {

namespace {
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
// A missing field or one that is not a whole number reads as 0, so a gap in the summary shows as
// zero in the files.
qint64 number(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toInteger(); }

bool holds(AuthBook &auth, const Caller &caller, const QString &permission)
{
    return auth.effectivePermissions(caller.user).contains(permission);
}

// Owners see every branch. For others an empty branch_ids list also means every branch, not none.
bool inBranchScope(const Caller &caller, const QString &branchId)
{
    if (text(caller.user, "role") == QLatin1String("owner"))
        return true;
    const QJsonArray ids = caller.user.value(QStringLiteral("branch_ids")).toArray();
    return ids.isEmpty() || ids.contains(branchId);
}

QDate strictDate(const QString &s)
{
    // Qt's ISO parser can accept a date followed by more text, such as a time, so the length is
    // checked first. An impossible day such as 30 February comes back as an invalid date, which
    // the caller has to test.
    if (s.size() != 10)
        return {};
    return QDate::fromString(s, Qt::ISODate);
}

QString amount(qint64 minor)
{
    // The sign is taken off first because integer division would lose it: -5 / 100 is 0, yet the
    // result must be "-0.05". The remainder is padded to two digits, so 1205 becomes "12.05".
    const QString sign = minor < 0 ? QStringLiteral("-") : QString();
    minor = std::abs(minor);
    return sign + QString::number(minor / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(minor % 100, 2, 10, QLatin1Char('0'));
}

// The files' words in the language asked for; Turkish or English, English for the rest.
QString word(const QString &english, const QString &lang)
{
    // Built once, on first use. The English text is the key and must match exactly, including the
    // trailing space of "Paid by "; a text without an entry comes back in English, so a forgotten
    // translation shows but breaks nothing.
    static const QHash<QString, QString> tr{
        {QStringLiteral("Revenue"), QStringLiteral("Ciro")},
        {QStringLiteral("Gross sales"), QStringLiteral("Brüt satış")},
        {QStringLiteral("Discounts"), QStringLiteral("İndirimler")},
        {QStringLiteral("Comps"), QStringLiteral("İkramlar")},
        {QStringLiteral("Write-offs"), QStringLiteral("Zayi yazılanlar")},
        {QStringLiteral("Service charges"), QStringLiteral("Servis ücretleri")},
        {QStringLiteral("Tips"), QStringLiteral("Bahşişler")},
        {QStringLiteral("Closed bills"), QStringLiteral("Kapanan hesaplar")},
        {QStringLiteral("Void bills"), QStringLiteral("Boş kapanan hesaplar")},
        {QStringLiteral("Average bill"), QStringLiteral("Ortalama hesap")},
        {QStringLiteral("Guests"), QStringLiteral("Misafirler")},
        {QStringLiteral("Cancelled items"), QStringLiteral("İptal edilen ürünler")},
        {QStringLiteral("Paid by "), QStringLiteral("Ödeme: ")},
        {QStringLiteral("Period"), QStringLiteral("Dönem")},
        {QStringLiteral("Sales report"), QStringLiteral("Satış raporu")},
        {QStringLiteral("End of day (Z) report"), QStringLiteral("Gün sonu (Z) raporu")},
        {QStringLiteral("Products"), QStringLiteral("Ürünler")},
        {QStringLiteral("Product"), QStringLiteral("Ürün")},
        {QStringLiteral("Category"), QStringLiteral("Kategori")},
        {QStringLiteral("Quantity"), QStringLiteral("Adet")},
        {QStringLiteral("Date"), QStringLiteral("Tarih")},
    };
    return lang == QLatin1String("tr") ? tr.value(english, english) : english;
}

// The rows every file shows: label and value.
QList<QPair<QString, QString>> summaryRows(const QJsonObject &s, const QString &lang)
{
    const QString cur = text(s, "currency");
    // Adds the currency code to the formatted sum, which makes the values text for display, not
    // for calculation.
    auto money = [&](const char *key) { return amount(number(s, key)) + QLatin1Char(' ') + cur; };
    QList<QPair<QString, QString>> rows{
        {word(QStringLiteral("Revenue"), lang), money("revenue")},
        {word(QStringLiteral("Gross sales"), lang), money("gross_sales")},
        {word(QStringLiteral("Discounts"), lang), money("discounts")},
        {word(QStringLiteral("Comps"), lang), money("comps")},
        {word(QStringLiteral("Write-offs"), lang), money("writeoffs")},
        {word(QStringLiteral("Service charges"), lang), money("service_charges")},
        {word(QStringLiteral("Tips"), lang), money("tips")},
        {word(QStringLiteral("Closed bills"), lang), QString::number(number(s, "closed_bills"))},
        {word(QStringLiteral("Void bills"), lang), QString::number(number(s, "void_bills"))},
        {word(QStringLiteral("Average bill"), lang), money("average_bill")},
        {word(QStringLiteral("Guests"), lang), QString::number(number(s, "guests"))},
        {word(QStringLiteral("Cancelled items"), lang), QString::number(number(s, "cancelled_items"))},
    };
    // Adds one row per payment method found in the summary. The method's own key is not
    // translated, and QJsonObject iterates in key order, so the rows keep a stable order.
    const QJsonObject methods = s.value(QStringLiteral("by_method")).toObject();
    for (auto it = methods.begin(); it != methods.end(); ++it)
        rows.append({word(QStringLiteral("Paid by "), lang) + it.key(), amount(it.value().toInteger()) + QLatin1Char(' ') + cur});
    return rows;
}

QString period(const QJsonObject &s)
{
    // A one-day period shows a single date instead of a range from a day to itself.
    const QString from = text(s, "from"), to = text(s, "to");
    return from == to ? from : from + QStringLiteral(" – ") + to;
}

QString csvField(const QString &v)
{
    // Quotes only the fields that need it. Inner quotes are doubled before the outer ones are
    // added, so 5" plate becomes "5"" plate"; the other order would double the outer quotes too.
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\n')))
        return v;
    QString q = v;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

// Sends the name twice: a plain ASCII fallback, and a percent-encoded UTF-8 form for clients that
// understand filename*. In the fallback, quotes, backslashes, control characters and non-ASCII
// letters become underscores, so the name cannot end the quoted string or the header line early.
// For example, "ş" gives "_" in the first and "%C5%9F" in the second.
QByteArray contentDisposition(const QString &fileName)
{
    QString ascii;
    for (const QChar c : fileName)
        ascii.append(c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('"') && c != QLatin1Char('\\') ? c : QLatin1Char('_'));
    return "attachment; filename=\"" + ascii.toLatin1() + "\"; filename*=UTF-8''" + QUrl::toPercentEncoding(fileName);
}

// Builds the workbook as a file in a temporary directory and reads it back. The directory is
// deleted when the function returns, so the bytes must be read before that. Every failure gives an
// empty array, which the export route turns into a 500.
QByteArray reportXlsx(const QJsonObject &s, const QString &lang)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    if (!book)
        return {};
    // The workbook owns its formats and sheets, and workbook_close frees them, so none of these
    // pointers may be used after the close.
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    // Sheet names stay English in both languages; just the labels and headings inside go through
    // word.
    lxw_worksheet *summary = workbook_add_worksheet(book, "Summary");
    worksheet_set_column(summary, 0, 0, 24, nullptr);
    worksheet_set_column(summary, 1, 1, 20, nullptr);
    // The UTF-8 bytes are a temporary that lives until the call ends. Keeping the constData
    // pointer in a variable would leave it dangling.
    worksheet_write_string(summary, 0, 0, word(QStringLiteral("Period"), lang).toUtf8().constData(), bold);
    worksheet_write_string(summary, 0, 1, period(s).toUtf8().constData(), nullptr);
    // Row 0 holds the period and row 1 stays blank, so the figures start at row 2.
    lxw_row_t row = 2;
    for (const auto &[label, value] : summaryRows(s, lang)) {
        worksheet_write_string(summary, row, 0, label.toUtf8().constData(), nullptr);
        worksheet_write_string(summary, row, 1, value.toUtf8().constData(), nullptr);
        ++row;
    }
    lxw_worksheet *products = workbook_add_worksheet(book, "Products");
    worksheet_set_column(products, 0, 1, 24, nullptr);
    // These are also the lookup keys for word, so a changed heading needs a matching entry in its
    // table.
    const char *heads[] = {"Product", "Category", "Quantity", "Revenue"};
    for (lxw_col_t c = 0; c < 4; ++c)
        worksheet_write_string(products, 0, c, word(QString::fromLatin1(heads[c]), lang).toUtf8().constData(), bold);
    row = 1;
    for (const auto &v : s.value(QStringLiteral("products")).toArray()) {
        const QJsonObject p = v.toObject();
        worksheet_write_string(products, row, 0, text(p, "name").toUtf8().constData(), nullptr);
        worksheet_write_string(products, row, 1, text(p, "category").toUtf8().constData(), nullptr);
        worksheet_write_number(products, row, 2, double(number(p, "quantity")), nullptr);
        // Written as a number, unlike the text on the summary sheet, so that it can be summed in
        // the spreadsheet. Hundredths become units: 1250 is written as 12.5.
        worksheet_write_number(products, row, 3, double(number(p, "revenue")) / 100.0, nullptr);
        ++row;
    }
    lxw_worksheet *days = workbook_add_worksheet(book, "Days");
    worksheet_write_string(days, 0, 0, word(QStringLiteral("Date"), lang).toUtf8().constData(), bold);
    worksheet_write_string(days, 0, 1, word(QStringLiteral("Revenue"), lang).toUtf8().constData(), bold);
    worksheet_write_string(days, 0, 2, word(QStringLiteral("Closed bills"), lang).toUtf8().constData(), bold);
    row = 1;
    for (const auto &v : s.value(QStringLiteral("days")).toArray()) {
        const QJsonObject d = v.toObject();
        worksheet_write_string(days, row, 0, text(d, "date").toUtf8().constData(), nullptr);
        worksheet_write_number(days, row, 1, double(number(d, "revenue")) / 100.0, nullptr);
        worksheet_write_number(days, row, 2, double(number(d, "closed_bills")), nullptr);
        ++row;
    }
    // The file is written during the close, so reading it has to wait until this succeeds.
    if (workbook_close(book) != LXW_NO_ERROR)
        return {};
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Draws the summary, and for a sales report also the product list, onto A4 pages. No value means
// that PDF output is impossible here, which the route reports differently from an empty result.
std::optional<QByteArray> reportPdf(const QJsonObject &s, bool endOfDay, const QString &lang)
{
    // Drawing text needs the font support of a GUI application. With a plain core application, or
    // none at all, the cast gives null and the function stops before touching a painter.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: at its end the painter is destroyed first and the writer after
        // it, which completes the document in bytes. Returning bytes from inside the block would
        // give an unfinished PDF.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one drawing unit is one point, so the font sizes and coordinates
        // below are in points.
        writer.setResolution(72);
        writer.setTitle(endOfDay ? QStringLiteral("End of day report") : QStringLiteral("Report"));
        writer.setCreator(QStringLiteral("Pelvo sandbox"));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
        int y = 60;
        painter.drawText(48, y, word(endOfDay ? QStringLiteral("End of day (Z) report") : QStringLiteral("Sales report"), lang));
        font.setPixelSize(12);
        painter.setFont(font);
        y += 28;
        painter.drawText(48, y, word(QStringLiteral("Period"), lang) + QStringLiteral(": ") + period(s));
        y += 28;
        // The rows start at y = 116 and take 18 each. Twelve fixed rows and two payment methods
        // end at 116 + 14 * 18 = 368.
        for (const auto &[label, value] : summaryRows(s, lang)) {
            painter.drawText(48, y, label);
            painter.drawText(300, y, value);
            y += 18;
        }
        // The end-of-day report stops after the summary; products appear in the sales report
        // alone.
        if (!endOfDay) {
            y += 18;
            painter.drawText(48, y, word(QStringLiteral("Products"), lang));
            y += 18;
            for (const auto &v : s.value(QStringLiteral("products")).toArray()) {
                const QJsonObject p = v.toObject();
                // Tested before drawing, so a new page begins only when another product follows. A
                // continued page starts at y = 60 and fits 42 rows, the last at 60 + 41 * 18 =
                // 798.
                if (y > 800) {
                    writer.newPage();
                    y = 60;
                }
                painter.drawText(48, y, text(p, "name"));
                painter.drawText(300, y, QString::number(number(p, "quantity")) + QStringLiteral(" x"));
                painter.drawText(380, y, amount(number(p, "revenue")) + QLatin1Char(' ') + text(s, "currency"));
                y += 18;
            }
        }
    }
    return bytes;
}

QByteArray productsCsv(const QJsonObject &s)
{
    // The header is fixed English whatever the language. It is written even without products, so
    // an empty period still gives a non-empty file and not a failed export.
    QString out = QStringLiteral("product,category,quantity,revenue\n");
    for (const auto &v : s.value(QStringLiteral("products")).toArray()) {
        const QJsonObject p = v.toObject();
        // Revenue stays in whole hundredths here: 1250 is written as 1250, where the workbook
        // shows 12.5. Name and category may contain commas or quotes and are escaped; the numbers
        // need no escaping.
        out += csvField(text(p, "name")) + QLatin1Char(',') + csvField(text(p, "category")) + QLatin1Char(',')
               + QString::number(number(p, "quantity")) + QLatin1Char(',') + QString::number(number(p, "revenue")) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

ReportRoutes::ReportRoutes(SandboxServer &server, const ConfigRoutes &config)
    : Routes(server)
    , m_config(config)
{
    on("GET", QStringLiteral("/v1/reports/summary"), needs::member, [this](const Request &r, const Caller &caller) {
        ReportScope scope;
        // A value here is the refusal to send. The scope may be used only when there is none.
        if (auto refused = readScope(r, caller, scope))
            return *refused;
        return Reply::json(reportSummary(state(), scope, currency()));
    });

    on("GET", QStringLiteral("/v1/reports/export"), needs::member, [this](const Request &r, const Caller &caller) {
        ReportScope scope;
        if (auto refused = readScope(r, caller, scope))
            return *refused;
        const QString format = r.query.queryItemValue(QStringLiteral("format"));
        const QString kind = r.query.queryItemValue(QStringLiteral("kind"));
        const QString both = scope.from.toString(Qt::ISODate) + QLatin1Char('_') + scope.to.toString(Qt::ISODate);
        const QJsonObject summary = reportSummary(state(), scope, currency());
        const QString lang = r.query.queryItemValue(QStringLiteral("lang"));
        Reply reply;
        QString name;
        // Each branch sets the body, type and file name. A PDF of an unknown kind, or a CSV
        // without table=products, matches no branch and ends as invalid_format.
        if (format == QLatin1String("xlsx")) {
            reply.body = reportXlsx(summary, lang);
            reply.contentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
            name = QStringLiteral("pelvo-report-") + both + QStringLiteral(".xlsx");
        } else if (format == QLatin1String("pdf") && (kind.isEmpty() || kind == QLatin1String("report") || kind == QLatin1String("z"))) {
            const bool z = kind == QLatin1String("z");
            // The presets for today and yesterday pass this check too, because they set both ends
            // to the same day.
            if (z && scope.from != scope.to)
                return Reply::error(422, QStringLiteral("z_one_day"), QStringLiteral("the end-of-day report covers one day"));
            const auto pdf = reportPdf(summary, z, lang);
            if (!pdf)
                return Reply::error(503, QStringLiteral("pdf_unavailable"), QStringLiteral("this sandbox runs without a GUI"));
            reply.body = *pdf;
            reply.contentType = "application/pdf";
            name = z ? QStringLiteral("pelvo-z-") + scope.from.toString(Qt::ISODate) + QStringLiteral(".pdf")
                     : QStringLiteral("pelvo-report-") + both + QStringLiteral(".pdf");
        } else if (format == QLatin1String("csv") && r.query.queryItemValue(QStringLiteral("table")) == QLatin1String("products")) {
            reply.body = productsCsv(summary);
            reply.contentType = "text/csv; charset=utf-8";
            name = QStringLiteral("pelvo-products-") + both + QStringLiteral(".csv");
        } else {
            return Reply::error(422, QStringLiteral("invalid_format"));
        }
        // Catches the empty array that reportXlsx returns on failure; without this the client
        // would download an empty file with status 200.
        if (reply.body.isEmpty())
            return Reply::error(500, QStringLiteral("export_failed"));
        reply.headers.append({"Content-Disposition", contentDisposition(name)});
        return reply;
    });
}

QString ReportRoutes::currency() const
{
    // Falls back to TRY when the branding or its currency is missing or is not a string.
    return m_config.document().value(QStringLiteral("branding")).toObject().value(QStringLiteral("currency")).toString(QStringLiteral("TRY"));
}

// Returns the refusal, or nothing once the scope is complete. After a refusal the scope can be
// partly filled, so callers must drop it.
std::optional<Reply> ReportRoutes::readScope(const Request &r, const Caller &caller, ReportScope &scope) const
{
    if (!holds(auth(), caller, QStringLiteral("reports")))
        return Reply::error(403, QStringLiteral("forbidden"));
    // Days are counted in local time, so "today" changes at local midnight and not at midnight
    // UTC.
    const QDateTime now = state().now().toLocalTime();
    const QDate today = now.date();
    // A preset wins over from and to, which are then ignored. An empty preset is still present and
    // is refused as unknown.
    if (r.query.hasQueryItem(QStringLiteral("preset"))) {
        const QString preset = r.query.queryItemValue(QStringLiteral("preset"));
        // Both ends of the range are included, so seven days go back 6 from today and thirty go
        // back 29.
        if (preset == QLatin1String("today"))
            scope.from = scope.to = today;
        else if (preset == QLatin1String("yesterday"))
            scope.from = scope.to = today.addDays(-1);
        else if (preset == QLatin1String("last_7_days"))
            scope.from = today.addDays(-6), scope.to = today;
        else if (preset == QLatin1String("last_30_days"))
            scope.from = today.addDays(-29), scope.to = today;
        else
            return Reply::error(422, QStringLiteral("invalid_range"), QStringLiteral("unknown preset"));
    } else {
        scope.from = strictDate(r.query.queryItemValue(QStringLiteral("from")));
        scope.to = strictDate(r.query.queryItemValue(QStringLiteral("to")));
        if (!scope.from.isValid() || !scope.to.isValid() || scope.to < scope.from)
            return Reply::error(422, QStringLiteral("invalid_range"), QStringLiteral("from and to must be YYYY-MM-DD, from first"));
        // daysTo counts the steps between the days, so 1 is added to include both ends. A full
        // leap year gives 365 + 1 = 366 and passes; one day more is refused.
        if (scope.from.daysTo(scope.to) + 1 > 366)
            return Reply::error(422, QStringLiteral("range_too_long"));
    }
    // A range that reaches today or later is cut at the present moment; a range wholly in the past
    // leaves until as it was.
    if (scope.to >= today)
        scope.until = now;
    const QString branchId = r.query.queryItemValue(QStringLiteral("branch_id"));
    if (!branchId.isEmpty()) {
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        if (!inBranchScope(caller, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        scope.branchIds.append(branchId);
    } else {
        // Says that no branch was named, not that every branch is included: branchIds still holds
        // just those the caller may see, and can be empty.
        scope.allBranches = true;
        for (const QString &id : state().collection(QStringLiteral("branches")).order)
            if (inBranchScope(caller, id))
                scope.branchIds.append(id);
    }
    return std::nullopt;
}

} // namespace sandbox
