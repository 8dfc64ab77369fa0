#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace sandbox {

// One injected fault: what it matches, what it does and how many requests it still applies to.
struct Fault {
    QString id;
    QString method;   // empty: any
    QString pattern;  // "/v1/tables/*/orders"; "*" one segment, "**" any number
    int remaining = 1;
    QString action;   // error, delay, drop, body, refuse_ws
    QString phase = QStringLiteral("before");
    QJsonObject params; // the whole control body: status, code, delay_ms, raw, ...

    QJsonObject toJson() const;
};

class FaultTable
{
public:
    // Validates and stores; returns the new id or an error text.
    std::optional<QString> add(const QJsonObject &body, QString *error);
    // The first live fault for this request, its count taken.
    std::optional<Fault> take(const QString &method, const QString &path);
    QJsonArray list() const;
    void clear() { m_faults.clear(); }
    bool remove(const QString &id);

    static bool matches(const QString &pattern, const QString &path);

private:
    QList<Fault> m_faults;
    int m_next = 1;
};

} // namespace sandbox
