// Prints how much longer it takes to read 5,000 closed bills and 2,000 products into records than to
// parse the same bytes with QJsonDocument alone (the ratio; aim: at most 1.5), in wall time and in
// instructions (instructions.sh, through callgrind). It also prints the least any reader of the parsed
// document costs: one that only visits every value and copies every text out. Parse, read and visit
// runs take turns, so a machine busy with other work slows all alike. An argument sets the number of
// rounds.
#include "records/records.h"


#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <utility>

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

template<class F> double measureMs(F f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.nsecsElapsed() / 1e6;
}

volatile qsizetype sink = 0;
QByteArray bills;
QByteArray menu;

// Named and kept out of line, so callgrind can tell the two apart (instructions.sh).
[[gnu::noinline]] void parseOnly()
{
    sink = sink + QJsonDocument::fromJson(bills).object().size() + QJsonDocument::fromJson(menu).object().size();
}

[[gnu::noinline]] void parseAndRead()
{
    auto entries = readItems<ClosedBillEntry>(QJsonDocument::fromJson(bills).object(), &ClosedBillEntry::fromJson);
    auto prods = readItems<Product>(QJsonDocument::fromJson(menu).object(), &Product::fromJson);
    if (!entries.ok() || !prods.ok())
        qFatal("read failed: %s %s", qPrintable(entries.error()), qPrintable(prods.error()));
    sink = sink + entries->size() + prods->size();
}

// Every value visited once and every text copied out, with no key looked up and no record made.
void visit(const QJsonObject &object, QList<QString> &texts)
{
    for (auto it = object.constBegin(), end = object.constEnd(); it != end; ++it) {
        const QJsonValueConstRef v = *it;
        if (v.isString()) {
            texts.append(v.toString());
        } else if (v.isArray()) {
            const QJsonArray array = v.toArray();
            for (const QJsonValueConstRef e : array) {
                if (e.isObject())
                    visit(e.toObject(), texts);
                else if (e.isString())
                    texts.append(e.toString());
            }
        } else if (v.isObject()) {
            visit(v.toObject(), texts);
        } else {
            sink = sink + qsizetype(v.toDouble());
        }
    }
}

[[gnu::noinline]] void parseAndVisit()
{
    QList<QString> texts;
    visit(QJsonDocument::fromJson(bills).object(), texts);
    visit(QJsonDocument::fromJson(menu).object(), texts);
    sink = sink + texts.size();
}

template<class T> T median(QList<T> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}


} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bills = closedBills(5000);
    menu = products(2000);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;

    parseOnly();
    parseAndRead();  // warm-up
    parseAndVisit();

    QList<double> ratios, visitRatios, parseMs, readMs, visitMs;
    for (int i = 0; i < rounds; ++i) {
        // Turning the order round keeps a drift in load from favouring any of the three.
        double p = 0, r = 0, v = 0;
        const std::array<std::pair<double *, void (*)()>, 3> runs{{{&p, parseOnly}, {&r, parseAndRead}, {&v, parseAndVisit}}};
        for (int k = 0; k < 3; ++k) {
            const auto &[into, run] = runs[(i + k) % 3];
            *into = measureMs(run);
        }
        parseMs.append(p);
        readMs.append(r);
        visitMs.append(v);
        ratios.append(r / p);
        visitRatios.append(v / p);
    }

    QTextStream out(stdout);
    out << "records: 5000 closed bills + 2000 products (" << (bills.size() + menu.size()) / 1024 << " KiB), "
        << rounds << " interleaved rounds\n";
    out << "  QJsonDocument parse only: median " << QString::number(median(parseMs), 'f', 1) << " ms = 1.00\n";
    const double wall = median(ratios);
    out << "  parse + read into records: median " << QString::number(median(readMs), 'f', 1) << " ms, wall ratio "
        << QString::number(wall, 'f', 2) << (wall <= 1.5 ? " (within 1.5)" : " (OVER 1.5)") << '\n';
    out << "  parse + visit every value, copy every text (no key looked up, no record made): median "
        << QString::number(median(visitMs), 'f', 1) << " ms, wall ratio " << QString::number(median(visitRatios), 'f', 2)
        << '\n';
    return 0;
}
