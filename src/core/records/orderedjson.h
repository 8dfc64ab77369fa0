#pragma once

#include "readresult.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace pelvo {

// A JSON value whose objects keep their keys in the order they were written. QJsonObject sorts its
// keys, which loses the order a service lists a record's fields in; values that are shown in that
// order are read with parse() from the reply's bytes instead. Immutable; copies share their data.
class OrderedJson
{
public:
    enum class Type { null, boolean, number, text, list, object };
    using Member = std::pair<QString, OrderedJson>;

    // Deeper nesting is refused rather than followed down the stack.
    static constexpr int kMaxDepth = 200;

    OrderedJson() = default; // null
    static OrderedJson boolean(bool value);
    static OrderedJson number(double value);
    // A whole number beyond 2^53 with its digits as written, which a double would round.
    static OrderedJson exactNumber(double value, QString digits);
    static OrderedJson text(QString value);
    static OrderedJson list(QList<OrderedJson> items);
    // A key given twice keeps its first place and its last value.
    static OrderedJson object(QList<Member> members);

    // One JSON text (UTF-8, RFC 8259, surrounding white space allowed); the first fault otherwise.
    [[nodiscard]] static ReadResult<OrderedJson> parse(QByteArrayView utf8);
    // The same value with its objects' keys in QJsonObject's order.
    [[nodiscard]] static OrderedJson fromJsonValue(const QJsonValue &value);

    [[nodiscard]] Type type() const;
    [[nodiscard]] bool isNull() const { return type() == Type::null; }
    [[nodiscard]] bool isBool() const { return type() == Type::boolean; }
    [[nodiscard]] bool isNumber() const { return type() == Type::number; }
    [[nodiscard]] bool isText() const { return type() == Type::text; }
    [[nodiscard]] bool isList() const { return type() == Type::list; }
    [[nodiscard]] bool isObject() const { return type() == Type::object; }

    // Each gives its type's empty value for another type.
    [[nodiscard]] bool toBool() const;
    [[nodiscard]] double toNumber() const;
    // A number as the service wrote it when a double would change it (a whole number beyond 2^53),
    // else as numberText gives it; empty for another type.
    [[nodiscard]] QString toNumberText() const;
    [[nodiscard]] QString toText() const;
    [[nodiscard]] const QList<OrderedJson> &items() const;
    [[nodiscard]] const QList<Member> &members() const;
    // The value of a key of an object; null for a missing key or another type.
    [[nodiscard]] const OrderedJson *find(QStringView key) const;
    [[nodiscard]] bool contains(QStringView key) const { return find(key) != nullptr; }
    [[nodiscard]] bool isEmpty() const { return isList() ? items().isEmpty() : isObject() ? members().isEmpty() : false; }

    [[nodiscard]] QJsonValue toJsonValue() const;
    // An object as a QJsonObject; {} for another type.
    [[nodiscard]] QJsonObject toJsonObject() const;

    // JSON text in document order: `indent` spaces per level with one member or element a line,
    // or everything on one line when `indent` is 0.
    [[nodiscard]] QString toJsonText(int indent = 0) const;
    // A number as its shortest decimal text ("1500", "12.5", "1e+21").
    [[nodiscard]] static QString numberText(double value);

    [[nodiscard]] QString toString() const { return toJsonText(); }
    bool operator==(const OrderedJson &other) const;
    friend size_t qHash(const OrderedJson &value, size_t seed = 0) { return qHash(value.toJsonText(), seed); }

private:
    struct Node;
    explicit OrderedJson(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    std::shared_ptr<const Node> m_node;
};

} // namespace pelvo
