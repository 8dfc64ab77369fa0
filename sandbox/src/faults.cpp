/*
 * Keeps an ordered table of injected faults and picks the one that applies to a request. A control
 * body passes through add, which checks it, splits its path pattern into segments and stores it
 * with a new id. For a request, take walks the table in order of insertion, compares method and
 * segments, and uses up one count of the first match. The fault's effect is not carried out here:
 * the caller gets a copy with the action and the whole body.
 */
#include "faults.h"

namespace sandbox {

namespace {

const QString kAnySegments = QStringLiteral("**");
const QString kOneSegment = QStringLiteral("*");

// An integer member of the body, if present: none when absent, false when it is not a whole number in range.
bool readInt(const QJsonObject &body, const QString &key, qint64 low, qint64 high, std::optional<qint64> *out)
{
    const QJsonValue v = body.value(key);
    // An explicit null counts as absent, so callers apply the same default to both.
    if (v.isUndefined() || v.isNull()) {
        *out = std::nullopt;
        return true;
    }
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The range is tested before the cast, so the cast stays within qint64, and the negated form
    // also refuses NaN. For 2.5 the cast gives 2, which differs, so it is refused.
    if (!(d >= double(low) && d <= double(high)) || d != double(qint64(d)))
        return false;
    *out = qint64(d);
    return true;
}

Refusal refused(int status, const char *code, const QString &message)
{
    return Refusal{status, QString::fromLatin1(code), message};
}

// Extra reply headers: {"Name": "value"} or {"Name": ["value", "value"]}.
bool validHeaders(const QJsonValue &headers, QString *message)
{
    if (headers.isUndefined() || headers.isNull())
        return true;
    if (!headers.isObject()) {
        *message = QStringLiteral("headers is not an object");
        return false;
    }
    const QJsonObject h = headers.toObject();
    for (auto it = h.begin(); it != h.end(); ++it) {
        const QByteArray name = it.key().toUtf8();
        // The sandbox frames every reply itself; a second length would desynchronise the connection.
        if (!FaultTable::isHeaderName(name) || name.compare("content-length", Qt::CaseInsensitive) == 0
            || name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            *message = QStringLiteral("header name is not allowed: %1").arg(it.key());
            return false;
        }
        // A single value is wrapped in an array so that both forms pass the same checks. An empty
        // array passes too.
        const QJsonArray values = it->isArray() ? it->toArray() : QJsonArray{*it};
        for (const auto &v : values) {
            if (!v.isString() && !v.isDouble() && !v.isBool()) {
                *message = QStringLiteral("header value is not a text: %1").arg(it.key());
                return false;
            }
            // Numbers and booleans are checked in their text form, for example true as "true".
            if (!FaultTable::isHeaderValue(v.toVariant().toString().toUtf8())) {
                *message = QStringLiteral("header value holds CR, LF or NUL: %1").arg(it.key());
                return false;
            }
        }
    }
    return true;
}

} // namespace

QJsonObject Fault::toJson() const
{
    // The body is copied first so that the live id and count overwrite its own. A fault added with
    // a count of 3 and taken once lists 2.
    QJsonObject o = params;
    o[QStringLiteral("id")] = id;
    o[QStringLiteral("count")] = remaining;
    return o;
}

// Nothing is stored and no id is used up until each check has passed, so a refused body leaves the
// table unchanged. On refusal `refusal` is written without a null test, so the caller must pass a
// valid pointer.
std::optional<QString> FaultTable::add(const QJsonObject &body, Refusal *refusal)
{
    static const QStringList actions{QStringLiteral("error"), QStringLiteral("delay"), QStringLiteral("drop"),
                                     QStringLiteral("body"), QStringLiteral("refuse_ws")};
    Fault f;
    f.pattern = body.value(QStringLiteral("path")).toString();
    f.action = body.value(QStringLiteral("action")).toString();
    // The comparison in take is exact, so the method is stored in upper case. Without a method the
    // text is empty and matches any.
    f.method = body.value(QStringLiteral("method")).toString().toUpper();
    f.phase = body.value(QStringLiteral("phase")).toString(QStringLiteral("before"));
    f.params = body;
    std::optional<qint64> count;
    // The upper bound lets the count fit the int field. An absent count becomes 1, so such a fault
    // applies once.
    const bool countOk = readInt(body, QStringLiteral("count"), 1, std::numeric_limits<int>::max(), &count);
    f.remaining = int(count.value_or(1));
    if (!f.pattern.startsWith(QLatin1Char('/')) || !actions.contains(f.action)
        || (f.phase != QLatin1String("before") && f.phase != QLatin1String("after_commit")) || !countOk) {
        *refusal = refused(422, "invalid_body", QStringLiteral("path, action, phase or count is not valid"));
        return std::nullopt;
    }
    // The leading slash was checked above, so only the length can make compile fail here.
    const auto segments = compile(f.pattern);
    if (!segments) {
        *refusal = refused(400, "invalid_pattern", QStringLiteral("path is longer than %1 characters").arg(kMaxPatternLength));
        return std::nullopt;
    }
    f.segments = *segments;

    std::optional<qint64> number;
    // `number` serves only these range checks; the values themselves stay in params.
    if (!readInt(body, QStringLiteral("status"), 100, 599, &number)) {
        *refusal = refused(400, "invalid_status", QStringLiteral("status is not a whole number from 100 to 599"));
        return std::nullopt;
    }
    if (!readInt(body, QStringLiteral("delay_ms"), 0, kMaxDelayMs, &number)) {
        *refusal = refused(400, "invalid_delay", QStringLiteral("delay_ms is not a whole number from 0 to %1").arg(kMaxDelayMs));
        return std::nullopt;
    }
    QString message;
    if (!validHeaders(body.value(QStringLiteral("headers")), &message)) {
        *refusal = refused(400, "invalid_header", message);
        return std::nullopt;
    }
    const QJsonValue contentType = body.value(QStringLiteral("content_type"));
    if (!contentType.isUndefined() && !contentType.isNull()
        && (!contentType.isString() || !isHeaderValue(contentType.toString().toUtf8()))) {
        *refusal = refused(400, "invalid_header", QStringLiteral("content_type is not a header value"));
        return std::nullopt;
    }

    // The counter is not set back by clear(), so a table does not give out the same id twice.
    f.id = QStringLiteral("ft_%1").arg(m_next++);
    m_faults.append(f);
    return f.id;
}

std::optional<Fault> FaultTable::take(const QString &method, const QString &path)
{
    if (m_faults.isEmpty())
        return std::nullopt;
    // Empty parts are dropped as in compile, so "/v1//tables/" matches like "/v1/tables".
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault &f = m_faults[i];
        if (!f.method.isEmpty() && f.method != method)
            continue;
        if (!matchSegments(f.segments, segments))
            continue;
        // The copy is made before the count drops, because removeAt would leave the reference
        // dangling. With a count of 2 the first call leaves 1 and the second removes the fault,
        // after which a later matching entry gets its turn.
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

std::optional<QStringList> FaultTable::compile(const QString &pattern)
{
    if (!pattern.startsWith(QLatin1Char('/')) || pattern.size() > kMaxPatternLength)
        return std::nullopt;
    QStringList out;
    for (const QString &s : pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (s != kAnySegments || out.isEmpty() || out.last() != kAnySegments)
            out.append(s);
    return out;
}

bool FaultTable::matches(const QString &pattern, const QString &path)
{
    const auto segments = compile(pattern);
    return segments && matchSegments(*segments, path.split(QLatin1Char('/'), Qt::SkipEmptyParts));
}

bool FaultTable::matchSegments(const QStringList &pattern, const QStringList &path)
{
    // The two-pointer wildcard match: on a mismatch, go back only to the last "**" and let it take
    // one more segment. Earlier "**" never need revisiting, so there is no exponential backtracking.
    qsizetype p = 0, s = 0;
    qsizetype star = -1, resume = 0;
    // Pattern a, **, b against a, x, b: "a" matches, "**" is noted with resume at 1, and "b" fails
    // on "x". The star then takes "x", resume moves to 2, "b" matches "b" and both lists are used
    // up.
    while (s < path.size()) {
        if (p < pattern.size() && pattern[p] == kAnySegments) {
            star = p++;
            resume = s;
        } else if (p < pattern.size() && (pattern[p] == kOneSegment || pattern[p] == path[s])) {
            ++p;
            ++s;
        } else if (star >= 0) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    // The path is used up here, and a trailing "**" may stand for nothing. Any other segment left
    // over means no match.
    while (p < pattern.size() && pattern[p] == kAnySegments)
        ++p;
    return p == pattern.size();
}

bool FaultTable::isHeaderName(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        // The ranges are spelled out in ASCII, so the bytes of a non-ASCII UTF-8 name are refused.
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && !QByteArrayView("!#$%&'*+-.^_`|~").contains(c))
            return false;
    }
    return true;
}

bool FaultTable::isHeaderValue(const QByteArray &value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

} // namespace sandbox
