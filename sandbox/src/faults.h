#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace sandbox {

// One injected fault: what it matches, what it does and how many requests it still applies to.
struct Fault {
    QString id;
    QString method;   // empty: any
    QString pattern;  // "/v1/tables/*/orders"; "*" one segment, "**" any number
    QStringList segments; // the pattern split once, runs of "**" folded into one
    int remaining = 1;
    QString action;   // error, delay, drop, body, refuse_ws
    QString phase = QStringLiteral("before");
    QJsonObject params; // the whole control body: status, code, delay_ms, raw, ...

    QJsonObject toJson() const;
};

// Why a control body was refused: the status and code of the reply.
struct Refusal {
    int status = 400;
    QString code;
    QString message;
};

class FaultTable
{
public:
    static constexpr int kMaxPatternLength = 1024;
    static constexpr int kMaxDelayMs = 10 * 60 * 1000;

    // Validates and stores; returns the new id, or why the body was refused.
    std::optional<QString> add(const QJsonObject &body, Refusal *refusal);
    // The first live fault for this request, its count taken.
    std::optional<Fault> take(const QString &method, const QString &path);
    QJsonArray list() const;
    void clear() { m_faults.clear(); }
    bool remove(const QString &id);

    // A pattern as matching uses it, or none when it is not one ("/..." and at most kMaxPatternLength).
    static std::optional<QStringList> compile(const QString &pattern);
    static bool matches(const QString &pattern, const QString &path);
    // At most pattern × path steps, however many "**" the pattern holds.
    static bool matchSegments(const QStringList &pattern, const QStringList &path);

    // A header name as a token of RFC 9110; a value without CR, LF or NUL.
    static bool isHeaderName(const QByteArray &name);
    static bool isHeaderValue(const QByteArray &value);

private:
    QList<Fault> m_faults;
    int m_next = 1;
};

} // namespace sandbox
