/*
 * Gives records one way to print themselves and one way to hash. Printing goes through Builder,
 * which turns each field into text with the valueText overload for its type; containers and
 * optionals call valueText again for what they hold. Hashing goes through Fold, which starts from
 * the type name and folds in each field through the matching hashOne. Both keep running state, so
 * the order of the calls shapes the result.
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <type_traits>

namespace pelvo {

// Text forms: "Name(field: value, ...)". Every value kind has one way to print.
namespace textform {

QString dateTimeText(const QDateTime &dt);
inline QString redacted() { return QStringLiteral("<redacted>"); }

template<class T>
concept HasToString = requires(const T &t) {
    { t.toString() } -> std::convertible_to<QString>;
};

inline QString valueText(const QString &v) { return v; }
inline QString valueText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString valueText(const QDateTime &v) { return dateTimeText(v); }
inline QString valueText(QDate v) { return v.isValid() ? v.toString(Qt::ISODate) : QStringLiteral("null"); }
template<std::integral T>
    requires(!std::same_as<T, bool>)
QString valueText(T v) { return QString::number(v); }
template<HasToString T> QString valueText(const T &v) { return v.toString(); }
template<class E>
    requires std::is_enum_v<E>
QString valueText(E v);  // defined in enums.h
template<class T> QString valueText(const std::optional<T> &v)
{
    return v ? valueText(*v) : QStringLiteral("null");
}
template<class T> QString valueText(const QList<T> &list)
{
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            out += QStringLiteral(", ");
        out += valueText(list.at(i));
    }
    return out + QLatin1Char(']');
}
inline QString valueText(const QStringList &list) { return valueText<QString>(static_cast<const QList<QString> &>(list)); }
template<class K, class V> QString valueText(const QMap<K, V> &map)
{
    QString out = QStringLiteral("{");
    bool first = true;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!first)
            out += QStringLiteral(", ");
        first = false;
        out += valueText(it.key()) + QStringLiteral(": ") + valueText(it.value());
    }
    return out + QLatin1Char('}');
}

// Collects one record's text in call order: Builder(u"Item").field(u"id", 7).field(u"open",
// true).done() gives Item(id: 7, open: true), and without fields Item().
class Builder
{
public:
    explicit Builder(QStringView name) : m_out(name.toString().append(QLatin1Char('('))) {}
    template<class T> Builder &field(QStringView name, const T &value)
    {
        if (m_any)
            m_out += QStringLiteral(", ");
        m_any = true;
        m_out.append(name).append(QStringLiteral(": ")).append(valueText(value));
        return *this;
    }
    // A secret prints as a marker, never as its value.
    Builder &secret(QStringView name) { return field(name, redacted()); }
    // Returns a closed copy and leaves m_out open, so a second call does not add a second bracket.
    [[nodiscard]] QString done() { return m_out + QLatin1Char(')'); }

private:
    QString m_out;
    bool m_any = false;
};

} // namespace textform

// Hashing: records fold their type name and each field in declaration order.
namespace hashing {

template<class T> size_t hashOf(const T &v, size_t seed = 0);

template<class T> size_t hashOne(const T &v, size_t seed)
{
    if constexpr (std::is_enum_v<T>)
        return qHash(static_cast<std::underlying_type_t<T>>(v), seed);
    else
        return qHash(v, seed);
}
template<class T> size_t hashOne(const std::optional<T> &v, size_t seed)
{
    // A present value is hashed under a changed seed, so an optional holding 0 does not simply
    // repeat the hash of an empty one.
    return v ? hashOne(*v, seed ^ 0x9e3779b9u) : qHash(0, seed);
}
template<class T> size_t hashOne(const QList<T> &v, size_t seed)
{
    size_t h = seed;
    // Multiplying before adding makes position count: with seed 0, elements hashing to a and b
    // give 31a + b, and swapped 31b + a.
    for (const auto &e : v)
        h = h * 31 + hashOne(e, seed);
    return qHash(v.size(), h);
}
inline size_t hashOne(const QStringList &v, size_t seed) { return hashOne<QString>(v, seed); }
// Maps and sets hash by content regardless of order.
template<class K, class V> size_t hashOne(const QMap<K, V> &v, size_t seed)
{
    size_t h = 0;
    // A sum does not depend on the order of its terms, and the factor on the key's hash keeps key
    // and value from being interchangeable.
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        h += hashOne(it.key(), seed) * 131 + hashOne(it.value(), seed);
    return qHash(v.size(), h ^ seed);
}

struct Fold
{
    size_t h;
    explicit Fold(QStringView type, size_t seed) : h(qHash(type, seed)) {}
    template<class T> Fold &operator()(const T &v)
    {
        // The product is taken before the xor, so field order matters. The caller's seed has
        // already entered with the type name, hence the 0 here; size_t wraps on overflow.
        h = h * 1000003u ^ hashOne(v, 0);
        return *this;
    }
    template<class... T> size_t all(const T &...v)
    {
        ((*this)(v), ...);
        return h;
    }
};

} // namespace hashing

} // namespace pelvo
