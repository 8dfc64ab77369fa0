/*
 * Holds the rules of table administration as free functions without shared state: grouping tables
 * by area, checking the editor's inputs, choosing an error text, and making, naming and
 * recognising QR images. The input checks trim first, so a caller that stores an accepted value
 * has to trim it itself. On the QR side renderQrPng paints through paintQr, and both paintQr and
 * qrModuleCount get their code from encode, so a text that cannot be encoded fails in the same way
 * for all three. renderQrPng writes the table id into the PNG and isQrExportOf reads it back under
 * the same key.
 */
#include "tablesadminrules.h"

#include "api/apierror.h"
#include "i18n/translator.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <qrencode.h>

#include <memory>

namespace pelvo {

namespace {
// Counts Unicode code points, so a character stored as a surrogate pair counts once, where
// QString::size() would give 2.
qsizetype characters(const QString &s) { return s.toUcs4().size(); }

// A QRcode comes from the C library and has to go back through QRcode_free, not delete.
struct QrFree {
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using QrPointer = std::unique_ptr<QRcode, QrFree>;

// The result is null when the library cannot encode the text, so callers test it before reading
// width or data. The byte array must outlive the call, because constData() points into it.
QrPointer encode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 asks for the smallest version that holds the data; case is kept.
    return QrPointer(QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
}
} // namespace

QList<TableGroup> groupTablesByArea(const QList<TableInfo> &tables)
{
    QList<TableGroup> groups;
    for (const TableInfo &t : tables) {
        const QString key = t.area().trimmed();
        // A linear search instead of a map keeps the groups in order of first appearance. Areas
        // Garden, Hall, Garden give two groups, Garden with two tables and then Hall with one.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const TableGroup &g) { return g.area == key; });
        if (it == groups.end())
            groups.append(TableGroup{key, {t}});
        else
            it->tables.append(t);
    }
    return groups;
}

QStringList knownAreas(const QList<TableInfo> &tables)
{
    QStringList out;
    for (const TableInfo &t : tables) {
        const QString area = t.area().trimmed();
        if (!area.isEmpty() && !out.contains(area))
            out.append(area);
    }
    return out;
}

bool isValidTableName(const QString &input)
{
    const qsizetype n = characters(input.trimmed());
    return n >= 1 && n <= 40;
}

// An empty area is valid, unlike an empty name: such tables form the group without an area.
bool isValidTableArea(const QString &input)
{
    return characters(input.trimmed()) <= 40;
}

bool isValidCapacityText(const QString &input)
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return true;
    // The class [0-9] keeps out digits of other scripts, signs and decimals. Three digits at most
    // also mean that toInt() cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(t).hasMatch())
        return false;
    const int n = t.toInt();
    // The pattern alone still lets "0" and "101" through, and the range refuses them. "007" passes
    // as 7.
    return n >= 1 && n <= 100;
}

// An empty text is valid but has no number, so it is tested apart from the invalid ones. After
// both tests the conversion cannot fail.
std::optional<qint64> capacityFromText(const QString &input)
{
    const QString t = input.trimmed();
    if (t.isEmpty() || !isValidCapacityText(t))
        return std::nullopt;
    return t.toLongLong();
}

QString tablesErrorText(const ApiError &error, const Translator *translator)
{
    // The special text needs a translator. Without one this error takes the common path below like
    // the others.
    if (error.isServerError() && error.code() == QLatin1String("invalid_order") && translator)
        return translator->t(QStringLiteral("tables_admin.errors.invalid_order"));
    return translator ? errorMessage(error, *translator) : errorMessage(error);
}

// Works in a fixed order: lower-case, map letters, turn other runs into dashes, trim the dashes.
// "Masa 5 (Teras)" becomes "masa-5-teras-" and then "masa-5-teras-qr.png". The mapping must
// precede the dashes, or "ç" would become a dash instead of "c".
QString qrFileName(const QString &tableName)
{
    static const QHash<QChar, QChar> letters{{QChar(0x00E7), u'c'}, {QChar(0x011F), u'g'}, {QChar(0x0131), u'i'},
                                             {QChar(0x00F6), u'o'}, {QChar(0x015F), u's'}, {QChar(0x00FC), u'u'},
                                             {QChar(0x00E2), u'a'}, {QChar(0x00EE), u'i'}, {QChar(0x00FB), u'u'}};
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
    // The capital dotted I lower-cases to "i" and a combining dot, which would split a word.
    QString base = QString(tableName).replace(QChar(0x0130), u'i').toLower();
    for (QChar &c : base)
        c = letters.value(c, c);
    base.replace(others, QStringLiteral("-"));
    base.remove(edges);
    if (base.isEmpty())
        base = QStringLiteral("table");
    return base + QStringLiteral("-qr.png");
}

std::optional<int> qrModuleCount(const QString &text)
{
    const QrPointer code = encode(text);
    if (!code)
        return std::nullopt;
    return code->width;
}

// Encodes before touching the painter, so on false nothing has been drawn. With side 290 and a
// code of 21 modules the margin is 4 * 290 / 29 = 40 and a module is (290 - 80) / 21 = 10 pixels.
bool paintQr(QPainter &painter, const QString &text, double side)
{
    const QrPointer code = encode(text);
    if (!code)
        return false;
    const int n = code->width;
    // The picture is n + 8 modules wide: the code and four modules of quiet zone on each side.
    const double margin = 4 * side / double(n + 8);
    const double module = (side - 2 * margin) / double(n);
    painter.save();
    // Modules can have a fractional size. Antialiasing would blend their edges into grey seams
    // between neighbouring black modules.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(0, 0, side, side), Qt::white);
    painter.translate(margin, margin);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            // The low bit of each byte is the module's colour.
            if (code->data[y * n + x] & 1)
                painter.fillRect(QRectF(x * module, y * module, module, module), Qt::black);
    painter.restore();
    return true;
}

namespace {
const QString kTableKey = QStringLiteral("Table");
}

std::optional<QByteArray> renderQrPng(const QString &text, const QString &tableId)
{
    constexpr int side = 1024;
    // The id goes into the image's text before saving, since the PNG writer takes it from there.
    // The painter below lives in its own block so that it has ended before the image is saved.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!tableId.isEmpty())
        image.setText(kTableKey, tableId);
    {
        QPainter p(&image);
        if (!paintQr(p, text, side))
            return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

bool isQrExportOf(const QString &path, const QString &tableId)
{
    // An image without the text chunk reads back as an empty string, which would match an empty
    // id.
    if (tableId.isEmpty())
        return false;
    // The text chunks come before the pixels: the image itself is not decoded.
    QImageReader reader(path, "PNG");
    return reader.canRead() && reader.text(kTableKey) == tableId;
}

} // namespace pelvo
