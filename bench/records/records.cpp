// Prints how much longer it takes to read 5,000 closed bills and 2,000 products into records than to
// parse the same bytes with QJsonDocument alone (the ratio; aim: at most 1.5).
#include "records/records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>

using namespace pelvo;
using namespace Qt::StringLiterals;

namespace {

QByteArray closedBills(int n)
{
    QJsonArray items;
    for (int i = 0; i < n; ++i) {
        QJsonArray lines, payments;
        for (int k = 0; k < 3; ++k) {
            lines.append(QJsonObject{{u"id"_s, u"it_%1_%2"_s.arg(i).arg(k)}, {u"product_id"_s, u"pr_%1"_s.arg(k)},
                                     {u"product_name"_s, u"Çay %1"_s.arg(k)}, {u"unit_price"_s, 450 + k},
                                     {u"quantity"_s, 1 + k}, {u"note"_s, k == 1 ? u"şekersiz"_s : QString()},
                                     {u"status"_s, u"active"_s}, {u"waiter_id"_s, u"us_3"_s},
                                     {u"created_at"_s, u"2025-03-01T18:04:05.120Z"_s}, {u"prep_status"_s, u"served"_s}});
        }
        for (int k = 0; k < 2; ++k) {
            payments.append(QJsonObject{{u"id"_s, u"pa_%1_%2"_s.arg(i).arg(k)}, {u"method"_s, k ? u"card"_s : u"cash"_s},
                                        {u"amount"_s, 1000 + k}, {u"created_at"_s, u"2025-03-01T19:04:05.120Z"_s}});
        }
        items.append(QJsonObject{
            {u"id"_s, u"se_%1"_s.arg(i)}, {u"branch_id"_s, u"br_1"_s}, {u"table_id"_s, u"tb_%1"_s.arg(i % 40)},
            {u"table_name"_s, u"Masa %1"_s.arg(i % 40)}, {u"status"_s, u"closed"_s}, {u"total"_s, 2001},
            {u"opened_at"_s, u"2025-03-01T18:00:00.000Z"_s}, {u"items"_s, lines}, {u"payments"_s, payments},
            {u"guest_count"_s, 2}, {u"subtotal"_s, 2001}, {u"comp_total"_s, 0}, {u"discount_total"_s, 0},
            {u"service_charge"_s, 0}, {u"service_charge_pct"_s, 0}, {u"writeoff"_s, 0}, {u"tip"_s, 0},
            {u"service_charge_waived"_s, false}, {u"adjustments"_s, QJsonArray()}, {u"opened_by"_s, u"us_3"_s},
            {u"closed_by"_s, u"us_2"_s}, {u"closed_at"_s, u"2025-03-01T19:30:00.000Z"_s}, {u"change"_s, 0}});
    }
    return QJsonDocument(QJsonObject{{u"items"_s, items}}).toJson(QJsonDocument::Compact);
}

QByteArray products(int n)
{
    QJsonArray items;
    for (int i = 0; i < n; ++i) {
        items.append(QJsonObject{{u"id"_s, u"pr_%1"_s.arg(i)}, {u"category_id"_s, u"ca_%1"_s.arg(i % 12)},
                                 {u"name"_s, u"Ürün %1"_s.arg(i)}, {u"description"_s, u"Taze ve sıcak"_s},
                                 {u"price"_s, 1250 + i}, {u"is_active"_s, true},
                                 {u"allergens"_s, QJsonArray{u"gluten"_s, u"süt"_s}},
                                 {u"image_url"_s, u"https://img.example/p/%1.jpg"_s.arg(i)},
                                 {u"effective_price"_s, 1300 + i}, {u"is_available"_s, i % 7 != 0}});
    }
    return QJsonDocument(QJsonObject{{u"items"_s, items}}).toJson(QJsonDocument::Compact);
}

template<class F> double medianMs(int runs, F f)
{
    QList<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t.at(t.size() / 2);
}

volatile qsizetype sink = 0;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray bills = closedBills(5000);
    const QByteArray menu = products(2000);
    constexpr int runs = 9;

    auto parseOnly = [&] {
        sink = sink + QJsonDocument::fromJson(bills).object().size() + QJsonDocument::fromJson(menu).object().size();
    };
    auto parseAndRead = [&] {
        auto entries = readItems<ClosedBillEntry>(QJsonDocument::fromJson(bills).object(), &ClosedBillEntry::fromJson);
        auto prods = readItems<Product>(QJsonDocument::fromJson(menu).object(), &Product::fromJson);
        if (!entries.ok() || !prods.ok())
            qFatal("read failed: %s %s", qPrintable(entries.error()), qPrintable(prods.error()));
        sink = sink + entries->size() + prods->size();
    };
    parseOnly();
    parseAndRead();  // warm-up
    const double base = medianMs(runs, parseOnly);
    const double records = medianMs(runs, parseAndRead);

    QTextStream out(stdout);
    out << "records: 5000 closed bills + 2000 products (" << (bills.size() + menu.size()) / 1024 << " KiB)\n";
    out << "  QJsonDocument parse only: median of " << runs << " runs = 1.00\n";
    out << "  parse + read into records: ratio " << QString::number(records / base, 'f', 2)
        << (records / base < 2.0 ? " (under 2x)" : " (OVER 2x)") << '\n';
    return 0;
}
