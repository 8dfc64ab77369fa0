#pragma once

#include "records/floor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace pelvo {

class ApiError;
class Translator;

// One heading of the administration list: the trimmed area ("" for tables without one) and its
// tables in list order.
struct TableGroup {
    QString area;
    QList<TableInfo> tables;
};

// Groups in the order their area first appears; areas that differ only by surrounding spaces
// are one group.
[[nodiscard]] QList<TableGroup> groupTablesByArea(const QList<TableInfo> &tables);
// The distinct non-empty trimmed areas, in order of first appearance.
[[nodiscard]] QStringList knownAreas(const QList<TableInfo> &tables);

// The editor's rules, each on the trimmed input and counted in characters as people see them.
[[nodiscard]] bool isValidTableName(const QString &input);
[[nodiscard]] bool isValidTableArea(const QString &input);
// Empty, or a whole number from 1 to 100 written in decimal digits.
[[nodiscard]] bool isValidCapacityText(const QString &input);
// The capacity to send: none for an empty text (and for an invalid one, which is never sent).
[[nodiscard]] std::optional<qint64> capacityFromText(const QString &input);

// "invalid_order" has the table screens' own text; every other error the common one.
[[nodiscard]] QString tablesErrorText(const ApiError &error, const Translator *translator);

// The export's file name: lower case, the Turkish letters mapped to Latin, every other run of
// characters outside a–z and 0–9 made one dash; "table" when nothing is left.
[[nodiscard]] QString qrFileName(const QString &tableName);

// The QR code of `text` (level L, smallest version) as a 1024 × 1024 PNG with a quiet zone of four
// modules; none when the text fits no version. A table's export carries the table's id in a text
// chunk, so a later export knows its own earlier file from another table's of the same name.
[[nodiscard]] std::optional<QByteArray> renderQrPng(const QString &text, const QString &tableId = {});
// Whether the PNG at `path` is an export of the table `tableId`.
[[nodiscard]] bool isQrExportOf(const QString &path, const QString &tableId);
// Paints `text`'s code into a white square of `side` pixels from the painter's origin, keeping a
// quiet zone of four modules on every side; false when the text fits no version.
bool paintQr(QPainter &painter, const QString &text, double side);
// The number of modules per side of `text`'s code, none when it fits no version.
[[nodiscard]] std::optional<int> qrModuleCount(const QString &text);

} // namespace pelvo
