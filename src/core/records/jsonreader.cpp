#include "jsonreader.h"
#include "textform.h"

#include <QCborValue>

#include <array>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pelvo {

namespace {

int digits(QStringView s, qsizetype at, int n, bool &ok)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[at + i];
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// The form the service sends, "YYYY-MM-DDTHH:MM:SS[.f|.ff|.fff](Z|±HH:MM)", with fields that make a real date
// and time. Anything else goes to Qt's parser, so every text reads as Qt reads it.
std::optional<QDateTime> fastIso(QStringView s)
{
    if (s.size() < 20 || s[4] != u'-' || s[7] != u'-' || (s[10] != u'T' && s[10] != u't') || s[13] != u':'
        || s[16] != u':')
        return std::nullopt;
    bool ok = true;
    const int y = digits(s, 0, 4, ok), mo = digits(s, 5, 2, ok), d = digits(s, 8, 2, ok);
    const int h = digits(s, 11, 2, ok), mi = digits(s, 14, 2, ok), sec = digits(s, 17, 2, ok);
    if (!ok)
        return std::nullopt;
    qsizetype i = 19;
    int ms = 0;
    if (s[i] == u'.') {
        ++i;
        int n = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            ms = ms * 10 + (s[i].unicode() - u'0');
            ++n;
            ++i;
            if (n > 3)
                return std::nullopt;  // Qt rounds finer fractions to the millisecond; leave those to it
        }
        if (n == 0)
            return std::nullopt;
        for (int k = n; k < 3; ++k)
            ms *= 10;
    }
    int offsetSeconds = 0;
    if (i == s.size() - 1 && (s[i] == u'Z' || s[i] == u'z')) {
        // UTC
    } else if (i == s.size() - 6 && (s[i] == u'+' || s[i] == u'-') && s[i + 3] == u':') {
        const int oh = digits(s, i + 1, 2, ok), om = digits(s, i + 4, 2, ok);
        if (!ok || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (s[i] == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Qt decides on impossible fields: it refuses month 13 but reads 24:00:00 as the next midnight.
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, sec, ms))
        return std::nullopt;
    // Days from the civil date, without QDate/QTime round trips (this runs for every item of a list).
    const int yy = y - (mo <= 2);
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const qint64 days = qint64(era) * 146097 + doe - 719468;
    const qint64 msecs = ((days * 86400 + h * 3600 + mi * 60 + sec) - offsetSeconds) * 1000 + ms;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

QDateTime parseIsoDateTime(QStringView text)
{
    if (auto fast = fastIso(text))
        return *fast;
    // A bare date or a date-time without a time zone is not an instant the service sends; still, ISO
    // allows them, and Qt reads them in local time.
    QDateTime dt = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!dt.isValid())
        return {};
    return dt.toUTC();
}

std::optional<QDateTime> tryParseDateTime(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    QDateTime dt = parseIsoDateTime(text);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

QString JsonReader::quoted(QLatin1StringView key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// Objects of one kind mostly come with the same keys, and an object keeps its keys sorted, so a key
// usually sits at the same place in every object of one kind and size. Checking that place costs a
// quarter of a search (which decodes and compares keys one by one); a wrong guess falls back to the
// search. What is learnt is kept for good: there are only so many kinds, sizes and keys, and forgetting
// would make alternating kinds (a bill, its items, its payments) relearn every time.
struct JsonReader::Remembered
{
    QCborValue value;
    QString text;
    QDateTime dateTime;
    bool hasDateTime = false;
};

struct JsonReader::Place
{
    QByteArray key;
    qsizetype index = -1;  // -1: absent last time
    QCborValue name;
    // The last few distinct values read here, with the text and date-time they gave: a list repeats
    // statuses, ids, names and methods, often in turns, and handing out the same text spares a copy
    // per record. A value refers into the object it came from and keeps that one object alive until
    // it is replaced.
    std::array<Remembered, 4> recent;
    quint8 next = 0;
    quint8 lastHit = 0;
    quint8 tries = 0;
    quint8 hits = 0;
    quint16 pause = 0;  // values here rarely repeat: read them directly for a while

    // The entry for the value at `at`: a remembered one with the same value, or a fresh one (then
    // `fresh` is set, its text for the caller to fill in); null when not worth remembering.
    Remembered *recentFor(const QCborMap &keys, qsizetype at, bool &fresh)
    {
        if (pause) {
            --pause;
            return nullptr;
        }
        QCborValue v = (keys.constBegin() + at).value();
        ++tries;
        // Starting with the last match: a value that stays the same costs one comparison.
        for (quint8 k = 0; k < recent.size(); ++k) {
            const quint8 i = (lastHit + k) % recent.size();
            Remembered &r = recent[i];
            if (!r.value.isUndefined() && r.value == v) {
                ++hits;
                lastHit = i;
                fresh = false;
                return &r;
            }
        }
        if (tries >= 32) {
            const bool worth = hits * 4 >= tries;
            tries = hits = 0;
            if (!worth) {
                pause = 1024;
                recent = {};
                return nullptr;
            }
        }
        lastHit = next % recent.size();
        Remembered &r = recent[lastHit];
        ++next;
        r.value = std::move(v);
        r.hasDateTime = false;
        fresh = true;
        return &r;
    }
};

struct JsonReader::Shape
{
    const QChar *record = nullptr;
    qsizetype size = 0;
    std::deque<Place> places;  // stays put while a nested reader of the same shape adds one
};

namespace {
// Bounds that only a reader with keys made at run time would reach; past them lookups simply search.
constexpr std::size_t kMaxShapes = 1024;
constexpr std::size_t kMaxPlaces = 64;

struct ShapeKey
{
    const QChar *record;
    qsizetype size;
    bool operator==(const ShapeKey &) const = default;
};
struct ShapeKeyHash
{
    std::size_t operator()(const ShapeKey &k) const noexcept
    {
        return std::hash<const void *>()(k.record) ^ (std::size_t(k.size) * 0x9E3779B97F4A7C15u);
    }
};
} // namespace

JsonReader::Shape *JsonReader::shapeOf(QStringView record, qsizetype size)
{
    static thread_local std::unordered_map<ShapeKey, std::unique_ptr<Shape>, ShapeKeyHash> shapes;
    const ShapeKey k{record.data(), size};
    if (auto it = shapes.find(k); it != shapes.end())
        return it->second.get();
    if (shapes.size() >= kMaxShapes)
        return nullptr;
    auto shape = std::make_unique<Shape>();
    shape->record = record.data();
    shape->size = size;
    return shapes.emplace(k, std::move(shape)).first->second.get();
}

const QJsonObject::const_iterator *JsonReader::find(QLatin1StringView key) const
{
    if (m_size < 0) {
        m_size = m_obj.size();
        if (m_size > 0)
            m_shape = shapeOf(m_record, m_size);
    }
    if (m_size == 0)
        return nullptr;
    Place *place = nullptr;
    m_place = nullptr;
    if (m_shape) {
        // Readers look keys up in the same order every time: start where the last one was found.
        auto &places = m_shape->places;
        const std::size_t n = places.size();
        for (std::size_t k = 0; k < n; ++k) {
            Place &s = places[(m_nextPlace + k) % n];
            if (QLatin1StringView(s.key) == key) {
                place = &s;
                m_nextPlace = (m_nextPlace + k + 1) % n;
                break;
            }
        }
        if (!place && n < kMaxPlaces) {
            places.push_back({QByteArray(key.data(), key.size()), -1, QCborValue(key)});
            place = &places.back();
            m_nextPlace = 0;
        }
    }
    if (place && place->index >= 0) {
        if (m_keys.isEmpty())
            m_keys = QCborMap::fromJsonObject(m_obj);  // shares the object's data
        if ((m_keys.constBegin() + place->index).key() == place->name) {
            m_found = m_obj.constBegin() + place->index;
            m_place = place;
            return &m_found;
        }
    }
    m_found = m_obj.constFind(key);
    const bool found = m_found != m_obj.constEnd();
    if (place)
        place->index = found ? m_found - m_obj.constBegin() : -1;
    m_place = found ? place : nullptr;
    return found ? &m_found : nullptr;
}

JsonReader::Remembered *JsonReader::remembered() const
{
    if (!m_place)
        return nullptr;
    if (m_keys.isEmpty())
        m_keys = QCborMap::fromJsonObject(m_obj);
    bool fresh = false;
    Remembered *r = m_place->recentFor(m_keys, m_found - m_obj.constBegin(), fresh);
    if (r && fresh)
        r->text = (*m_found).toString();
    return r;
}

QString JsonReader::foundText() const
{
    if (const Remembered *r = remembered())
        return r->text;
    return (*m_found).toString();
}

QDateTime JsonReader::foundDateTime(QString *text) const
{
    Remembered *r = remembered();
    if (!r) {
        QString found = (*m_found).toString();
        QDateTime dt = parseIsoDateTime(found);
        if (text)
            *text = std::move(found);
        return dt;
    }
    if (!r->hasDateTime) {
        r->dateTime = parseIsoDateTime(r->text);
        r->hasDateTime = true;
    }
    if (text)
        *text = r->text;
    return r->dateTime;
}

QJsonValue JsonReader::raw(QLatin1StringView key) const
{
    const auto *m = find(key);
    return m ? QJsonValue(**m) : QJsonValue(QJsonValue::Undefined);
}

bool JsonReader::isAbsent(QLatin1StringView key) const
{
    const auto *m = find(key);
    return !m || (**m).isNull();
}

std::optional<QString> JsonReader::textIfText(QLatin1StringView key) const
{
    const auto *m = find(key);
    if (!m || !(**m).isString())
        return std::nullopt;
    return foundText();
}

void JsonReader::fail(const QString &what)
{
    if (m_error.isEmpty())
        m_error = m_record.toString() + QStringLiteral(": ") + what;
}

void JsonReader::missing(QLatin1StringView key)
{
    fail(quoted(key) + QStringLiteral(" is missing"));
}

void JsonReader::wrongType(QLatin1StringView key, QStringView expected)
{
    fail(quoted(key) + QStringLiteral(" must be ") + expected.toString());
}

void JsonReader::badDateTime(QLatin1StringView key)
{
    fail(quoted(key) + QStringLiteral(" is not an ISO-8601 date-time"));
}

void JsonReader::badNumber(QLatin1StringView key, QJsonValueConstRef value, Fraction fraction)
{
    if (!value.isDouble())
        wrongType(key, u"a number");
    else if (fraction == Fraction::refuse && wholeNumber(value, Fraction::drop))
        wrongType(key, u"a whole number");
    else
        fail(quoted(key) + QStringLiteral(" is out of range (more than 2^53 from 0)"));
}

QString JsonReader::text(QLatin1StringView key)
{
    const auto *m = find(key);
    if (m && (**m).isString())
        return foundText();
    if (!m || (**m).isNull())
        missing(key);
    else
        wrongType(key, u"a text");
    return {};
}

qint64 JsonReader::integer(QLatin1StringView key, Fraction fraction)
{
    const auto *m = find(key);
    if (!m || (**m).isNull()) {
        missing(key);
        return 0;
    }
    if (const auto n = wholeNumber(**m, fraction))
        return *n;
    badNumber(key, **m, fraction);
    return 0;
}

QDateTime JsonReader::dateTime(QLatin1StringView key)
{
    const auto *m = find(key);
    if (!m || !(**m).isString()) {
        if (!m || (**m).isNull())
            missing(key);
        else
            wrongType(key, u"a date-time text");
        return {};
    }
    QDateTime dt = foundDateTime();
    if (!dt.isValid())
        badDateTime(key);
    return dt;
}

QString JsonReader::textOr(QLatin1StringView key, const QString &fallback)
{
    const auto *m = find(key);
    if (!m)
        return fallback;
    const QJsonValueConstRef v = **m;
    if (v.isString())
        return foundText();
    if (!v.isNull())
        wrongType(key, u"a text");
    return fallback;
}

std::optional<QString> JsonReader::optText(QLatin1StringView key)
{
    const auto *m = find(key);
    if (!m)
        return std::nullopt;
    const QJsonValueConstRef v = **m;
    if (v.isString())
        return foundText();
    if (!v.isNull())
        wrongType(key, u"a text");
    return std::nullopt;
}

qint64 JsonReader::integerOr(QLatin1StringView key, qint64 fallback, Fraction fraction)
{
    const auto *m = find(key);
    if (!m || (**m).isNull())
        return fallback;
    if (const auto n = wholeNumber(**m, fraction))
        return *n;
    badNumber(key, **m, fraction);
    return fallback;
}

std::optional<qint64> JsonReader::optInteger(QLatin1StringView key, Fraction fraction)
{
    const auto *m = find(key);
    if (!m || (**m).isNull())
        return std::nullopt;
    if (const auto n = wholeNumber(**m, fraction))
        return n;
    badNumber(key, **m, fraction);
    return std::nullopt;
}

bool JsonReader::boolean(QLatin1StringView key, bool fallback)
{
    const auto *m = find(key);
    if (!m)
        return fallback;
    const QJsonValueConstRef v = **m;
    if (v.isBool())
        return v.toBool();
    if (!v.isNull())
        wrongType(key, u"true or false");
    return fallback;
}

std::optional<bool> JsonReader::optBoolean(QLatin1StringView key)
{
    const auto *m = find(key);
    if (!m)
        return std::nullopt;
    const QJsonValueConstRef v = **m;
    if (v.isBool())
        return v.toBool();
    if (!v.isNull())
        wrongType(key, u"true or false");
    return std::nullopt;
}

std::optional<QDateTime> JsonReader::optDateTime(QLatin1StringView key, QString *text)
{
    const auto *m = find(key);
    if (!m || (**m).isNull())
        return std::nullopt;
    const QJsonValueConstRef v = **m;
    if (!v.isString()) {
        wrongType(key, u"a date-time text");
        return std::nullopt;
    }
    QDateTime dt = foundDateTime(text);
    if (!dt.isValid()) {
        badDateTime(key);
        return std::nullopt;
    }
    return dt;
}

QStringList JsonReader::textList(QLatin1StringView key)
{
    const auto *m = find(key);
    if (!m || (**m).isNull())
        return {};
    const QJsonValueConstRef v = **m;
    if (!v.isArray()) {
        wrongType(key, u"a list of texts");
        return {};
    }
    const QJsonArray a = v.toArray();
    QStringList out;
    out.reserve(a.size());
    for (auto it = a.constBegin(), end = a.constEnd(); it != end; ++it) {
        const QJsonValueConstRef e = *it;
        if (!e.isString()) {
            wrongType(key, u"a list of texts");
            return {};
        }
        out.append(e.toString());
    }
    return out;
}

namespace textform {
QString dateTimeText(const QDateTime &dt)
{
    if (!dt.isValid())
        return QStringLiteral("null");
    return dt.toUTC().toString(Qt::ISODateWithMs);
}
} // namespace textform

} // namespace pelvo
