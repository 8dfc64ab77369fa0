#include "faults.h"

#include <QStringList>

namespace sandbox {

QJsonObject Fault::toJson() const
{
    QJsonObject o = params;
    o[QStringLiteral("id")] = id;
    o[QStringLiteral("count")] = remaining;
    return o;
}

std::optional<QString> FaultTable::add(const QJsonObject &body, QString *error)
{
    static const QStringList actions{QStringLiteral("error"), QStringLiteral("delay"), QStringLiteral("drop"),
                                     QStringLiteral("body"), QStringLiteral("refuse_ws")};
    Fault f;
    f.pattern = body.value(QStringLiteral("path")).toString();
    f.action = body.value(QStringLiteral("action")).toString();
    f.method = body.value(QStringLiteral("method")).toString().toUpper();
    f.phase = body.value(QStringLiteral("phase")).toString(QStringLiteral("before"));
    f.remaining = body.value(QStringLiteral("count")).toInt(1);
    f.params = body;
    if (!f.pattern.startsWith(QLatin1Char('/')) || !actions.contains(f.action)
        || (f.phase != QLatin1String("before") && f.phase != QLatin1String("after_commit")) || f.remaining < 1) {
        *error = QStringLiteral("path, action, phase or count is not valid");
        return std::nullopt;
    }
    f.id = QStringLiteral("ft_%1").arg(m_next++);
    m_faults.append(f);
    return f.id;
}

std::optional<Fault> FaultTable::take(const QString &method, const QString &path)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault &f = m_faults[i];
        if (!f.method.isEmpty() && f.method != method)
            continue;
        if (!matches(f.pattern, path))
            continue;
        Fault taken = f;
        if (--f.remaining <= 0)
            m_faults.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

QJsonArray FaultTable::list() const
{
    QJsonArray out;
    for (const auto &f : m_faults)
        out.append(f.toJson());
    return out;
}

bool FaultTable::remove(const QString &id)
{
    return m_faults.removeIf([&](const Fault &f) { return f.id == id; }) > 0;
}

namespace {
bool matchSegments(const QStringList &pattern, qsizetype pi, const QStringList &path, qsizetype si)
{
    if (pi == pattern.size())
        return si == path.size();
    if (pattern[pi] == QLatin1String("**")) {
        for (qsizetype k = si; k <= path.size(); ++k)
            if (matchSegments(pattern, pi + 1, path, k))
                return true;
        return false;
    }
    if (si == path.size())
        return false;
    if (pattern[pi] != QLatin1String("*") && pattern[pi] != path[si])
        return false;
    return matchSegments(pattern, pi + 1, path, si + 1);
}
} // namespace

bool FaultTable::matches(const QString &pattern, const QString &path)
{
    return matchSegments(pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), 0,
                         path.split(QLatin1Char('/'), Qt::SkipEmptyParts), 0);
}

} // namespace sandbox
