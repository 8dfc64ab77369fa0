/*
 * Reads JSON text into a tree of shared, constant nodes that keeps object members in order and the
 * digits of large whole numbers. Parser walks the bytes by recursive descent and builds values
 * through the factory functions; write walks the finished tree by type() to produce text again.
 * Conversions to and from QJsonValue follow the same tree shape. A value without a node is JSON
 * null, so the accessors check the type before they touch the node.
 */
#include "orderedjson.h"

#include <QJsonArray>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <variant>

namespace pelvo {

// The content of a value other than null. Nodes are held as shared pointers to const, so copies of
// a value can share one node without seeing each other change.
struct OrderedJson::Node {
    struct Number
    {
        double value = 0;
        // The digits as written, for a whole number a double cannot hold exactly (beyond 2^53).
        QString exact;
    };
    // type() maps the index of the alternative to a Type, so the order here and the cases there
    // must change together.
    std::variant<bool, Number, QString, QList<OrderedJson>, QList<Member>> value;
};

namespace {

// ±2^53: within it a double holds every whole number.
constexpr double kExactLimit = 9007199254740992.0;

// items() returns a reference, so a value that is not a list needs an empty list that outlives the
// call.
const QList<OrderedJson> &noItems()
{
    static const QList<OrderedJson> empty;
    return empty;
}
const QList<OrderedJson::Member> &noMembers()
{
    static const QList<OrderedJson::Member> empty;
    return empty;
}

// A recursive-descent reader over the bytes; it stops at the first fault and never reads past the end.
class Parser
{
public:
    // Only a view is kept, so the bytes must outlive the parser. The result holds decoded copies
    // and does not depend on them.
    explicit Parser(QByteArrayView in) : m_in(in) {}

    // Accepts exactly one value with optional white space around it. For "1 2" the number ends at
    // byte 1, the space is skipped, and the fault is reported at byte 2.
    ReadResult<OrderedJson> run()
    {
        skipSpace();
        OrderedJson value = parseValue(0);
        skipSpace();
        if (m_error.isEmpty() && m_pos != m_in.size())
            fail(QStringLiteral("unexpected text after the value"));
        if (!m_error.isEmpty())
            return ReadResult<OrderedJson>::failure(QStringLiteral("JSON at byte %1: %2").arg(m_errorPos).arg(m_error));
        return value;
    }

private:
    bool atEnd() const { return m_pos >= m_in.size(); }
    // Gives '\0' at the end, which matches no token, so callers can test for an expected character
    // without checking atEnd first.
    char peek() const { return atEnd() ? '\0' : m_in[m_pos]; }

    // Keeps the first fault and its position, so calls made while the recursion unwinds cannot
    // replace it. An empty m_error means no fault, hence the message must not be empty.
    void fail(const QString &what)
    {
        if (!m_error.isEmpty())
            return;
        m_error = what;
        m_errorPos = m_pos;
    }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = m_in[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    // Needs m_pos inside the input, which parseValue has checked. What follows the word is left to
    // the caller: "truex" reads as true, and run() then refuses the x.
    bool literal(const char *word)
    {
        const QByteArrayView w(word);
        if (m_in.sliced(m_pos).startsWith(w)) {
            m_pos += w.size();
            return true;
        }
        fail(QStringLiteral("unknown literal"));
        return false;
    }

    // Expects white space to be skipped already. The depth is the number of lists and objects
    // around this value. A fault and a JSON null both return an empty value, so callers must look
    // at m_error, not at the result.
    OrderedJson parseValue(int depth)
    {
        if (atEnd()) {
            fail(QStringLiteral("unexpected end"));
            return {};
        }
        switch (peek()) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseList(depth + 1);
        case '"': {
            QString s = parseText();
            return m_error.isEmpty() ? OrderedJson::text(std::move(s)) : OrderedJson();
        }
        case 't':
            return literal("true") ? OrderedJson::boolean(true) : OrderedJson();
        case 'f':
            return literal("false") ? OrderedJson::boolean(false) : OrderedJson();
        case 'n':
            literal("null");
            return {};
        default:
            // Whatever starts no other value ends here too, so a stray character is reported by
            // parseNumber.
            return parseNumber();
        }
    }

    // Starts on the '{'. The depth test comes before any member is read, which bounds the
    // recursion: kMaxDepth levels pass, one more fails.
    OrderedJson parseObject(int depth)
    {
        if (depth > OrderedJson::kMaxDepth) {
            fail(QStringLiteral("nested too deeply"));
            return {};
        }
        ++m_pos; // '{'
        QList<OrderedJson::Member> members;
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            return OrderedJson::object(std::move(members));
        }
        // Each pass reads one key and its value. After a comma the next pass insists on a quote,
        // so {"a":1,} fails with "expected a key".
        while (m_error.isEmpty()) {
            skipSpace();
            if (peek() != '"') {
                fail(QStringLiteral("expected a key"));
                break;
            }
            QString key = parseText();
            skipSpace();
            if (m_error.isEmpty() && peek() != ':')
                fail(QStringLiteral("expected ':'"));
            if (!m_error.isEmpty())
                break;
            ++m_pos;
            skipSpace();
            OrderedJson value = parseValue(depth);
            if (!m_error.isEmpty())
                break;
            members.append({std::move(key), std::move(value)});
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                return OrderedJson::object(std::move(members));
            }
            fail(QStringLiteral("expected ',' or '}'"));
        }
        return {};
    }

    // Works like parseObject, with the same depth limit. A comma must be followed by a value: in
    // [1,] the ']' reaches parseNumber and is refused there.
    OrderedJson parseList(int depth)
    {
        if (depth > OrderedJson::kMaxDepth) {
            fail(QStringLiteral("nested too deeply"));
            return {};
        }
        ++m_pos; // '['
        QList<OrderedJson> items;
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            return OrderedJson::list(std::move(items));
        }
        while (m_error.isEmpty()) {
            skipSpace();
            OrderedJson value = parseValue(depth);
            if (!m_error.isEmpty())
                break;
            items.append(std::move(value));
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                return OrderedJson::list(std::move(items));
            }
            fail(QStringLiteral("expected ',' or ']'"));
        }
        return {};
    }

    // Four hex digits after "\u"; -1 when they are not there.
    int hex4()
    {
        // Checked before reading, since the loop indexes up to three bytes past m_pos. The
        // position moves only once all four digits are good, so a fault points at the first digit.
        if (m_in.size() - m_pos < 4)
            return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_in[m_pos + i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return -1;
            // For 00e9 the steps give 0, 0, 14 and 14 * 16 + 9 = 233.
            v = v * 16 + d;
        }
        m_pos += 4;
        return v;
    }

    // Decodes the plain bytes from `from` up to m_pos and appends them. A fault is reported at the
    // end of the run, not at the bad byte.
    bool appendRun(QString &out, qsizetype from)
    {
        if (from == m_pos)
            return true;
        // Stateless makes a character cut off at the end of the run an error, instead of one held
        // back for a next call. The decoding happens when the result is appended, so hasError is
        // asked only afterwards.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out += decoder(m_in.sliced(from, m_pos - from));
        if (decoder.hasError()) {
            fail(QStringLiteral("text is not UTF-8"));
            return false;
        }
        return true;
    }

    // Starts on the opening quote and ends after the closing one. Bytes without an escape are
    // collected as a run and decoded together: "a\nb" appends the run a, then a line feed, then
    // the run b.
    QString parseText()
    {
        ++m_pos; // '"'
        QString out;
        qsizetype run = m_pos;
        while (!atEnd()) {
            // As a plain char, a byte from 0x80 up could be negative and pass for a control
            // character. Such bytes occur only inside multi-byte UTF-8 characters, so looking for
            // quotes and backslashes byte by byte cannot split one.
            const auto c = static_cast<unsigned char>(m_in[m_pos]);
            if (c == '"') {
                if (!appendRun(out, run))
                    return {};
                ++m_pos;
                return out;
            }
            if (c < 0x20) {
                fail(QStringLiteral("control character in text"));
                return {};
            }
            if (c != '\\') {
                ++m_pos;
                continue;
            }
            if (!appendRun(out, run))
                return {};
            ++m_pos;
            // Input that stops right after a backslash leaves the loop and is reported as
            // unterminated.
            if (atEnd())
                break;
            const char e = m_in[m_pos++];
            switch (e) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                const int unit = hex4();
                if (unit < 0) {
                    fail(QStringLiteral("bad \\u escape"));
                    return {};
                }
                // A pair written as two escapes joins into one character; a lone half stays as it is.
                out += QChar(char16_t(unit));
                break;
            }
            default:
                // Steps back so that the fault points at the unknown escape letter, not at the
                // byte after it.
                --m_pos;
                fail(QStringLiteral("bad escape"));
                return {};
            }
            // The next run starts after the escape; otherwise its raw bytes would be appended as
            // well.
            run = m_pos;
        }
        fail(QStringLiteral("unterminated text"));
        return {};
    }

    // Checks the JSON grammar by hand before converting, because from_chars alone is laxer: it
    // would also take 01, 1. or inf.
    OrderedJson parseNumber()
    {
        const qsizetype start = m_pos;
        // Moves over the digits and returns how many there were, so a caller can demand at least
        // one.
        auto digits = [this] {
            const qsizetype from = m_pos;
            while (!atEnd() && peek() >= '0' && peek() <= '9')
                ++m_pos;
            return m_pos - from;
        };
        if (peek() == '-')
            ++m_pos;
        // A leading zero stands alone: in 01 the number ends after the 0, and the caller then
        // refuses the 1.
        if (peek() == '0') {
            ++m_pos;
        } else if (digits() == 0) {
            fail(QStringLiteral("unexpected character"));
            return {};
        }
        if (peek() == '.') {
            ++m_pos;
            if (digits() == 0) {
                fail(QStringLiteral("digits expected after '.'"));
                return {};
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (digits() == 0) {
                fail(QStringLiteral("digits expected in the exponent"));
                return {};
            }
        }
        const QByteArrayView lexeme = m_in.sliced(start, m_pos - start);
        // A number written with a point or an exponent, such as 1e20, keeps only its double, even
        // when its value is whole.
        const bool whole = !lexeme.contains('.') && !lexeme.contains('e') && !lexeme.contains('E');
        double value = 0;
        const auto [end, ec] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
        // Out of a double's range either way is refused, as Qt's own reader does.
        if (ec != std::errc() || end != lexeme.data() + lexeme.size() || !std::isfinite(value)) {
            // Goes back to the first character of the number, so that the fault points there.
            m_pos = start;
            fail(QStringLiteral("number out of range"));
            return {};
        }
        // 2^53 + 1 reads as 2^53, hence from 2^53 on.
        if (whole && std::abs(value) >= kExactLimit)
            return OrderedJson::exactNumber(value, QString::fromLatin1(lexeme));
        return OrderedJson::number(value);
    }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    QString m_error;
    qsizetype m_errorPos = 0;
};

void writeText(QString &out, const QString &s)
{
    out += QLatin1Char('"');
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

// Appends the value to `out`, calling itself for list items and object members. The level is the
// nesting depth, and an indent of 0 or less puts everything on one line without spaces. With an
// indent of 2, the 1 in {"a":[1]} is at level 2 and so gets 4 spaces.
void write(QString &out, const OrderedJson &v, int indent, int level)
{
    const auto newline = [&](int atLevel) {
        if (indent <= 0)
            return;
        out += QLatin1Char('\n');
        out += QString(indent * atLevel, QLatin1Char(' '));
    };
    switch (v.type()) {
    case OrderedJson::Type::null:
        out += QLatin1String("null");
        return;
    case OrderedJson::Type::boolean:
        out += v.toBool() ? QLatin1String("true") : QLatin1String("false");
        return;
    case OrderedJson::Type::number:
        out += v.toNumberText();
        return;
    case OrderedJson::Type::text:
        writeText(out, v.toText());
        return;
    case OrderedJson::Type::list: {
        // Without this early return an indented empty list would be spread over two lines.
        if (v.items().isEmpty()) {
            out += QLatin1String("[]");
            return;
        }
        out += QLatin1Char('[');
        bool first = true;
        for (const OrderedJson &item : v.items()) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            newline(level + 1);
            write(out, item, indent, level + 1);
        }
        newline(level);
        out += QLatin1Char(']');
        return;
    }
    case OrderedJson::Type::object: {
        if (v.members().isEmpty()) {
            out += QLatin1String("{}");
            return;
        }
        out += QLatin1Char('{');
        bool first = true;
        for (const auto &[key, value] : v.members()) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            newline(level + 1);
            writeText(out, key);
            out += indent > 0 ? QLatin1String(": ") : QLatin1String(":");
            write(out, value, indent, level + 1);
        }
        newline(level);
        out += QLatin1Char('}');
        return;
    }
    }
}

} // namespace

OrderedJson OrderedJson::boolean(bool value)
{
    return OrderedJson(std::make_shared<const Node>(Node{value}));
}

OrderedJson OrderedJson::number(double value)
{
    return OrderedJson(std::make_shared<const Node>(Node{Node::Number{value, {}}}));
}

// The digits are what toNumberText and toJsonText give back, unchecked, while toNumber gives the
// double. The two must therefore describe the same number, and the digits must be valid JSON.
OrderedJson OrderedJson::exactNumber(double value, QString digits)
{
    return OrderedJson(std::make_shared<const Node>(Node{Node::Number{value, std::move(digits)}}));
}

OrderedJson OrderedJson::text(QString value)
{
    return OrderedJson(std::make_shared<const Node>(Node{std::move(value)}));
}

OrderedJson OrderedJson::list(QList<OrderedJson> items)
{
    return OrderedJson(std::make_shared<const Node>(Node{std::move(items)}));
}

// A repeated key keeps its first place but takes the last value: a:1, b:2, a:3 becomes a:3, b:2.
// Parsed objects pass through here too, so keys are unique in every object node.
OrderedJson OrderedJson::object(QList<Member> members)
{
    QList<Member> unique;
    unique.reserve(members.size());
    for (Member &m : members) {
        auto same = std::find_if(unique.begin(), unique.end(), [&](const Member &u) { return u.first == m.first; });
        if (same != unique.end())
            same->second = std::move(m.second);
        else
            unique.append(std::move(m));
    }
    return OrderedJson(std::make_shared<const Node>(Node{std::move(unique)}));
}

ReadResult<OrderedJson> OrderedJson::parse(QByteArrayView utf8)
{
    return Parser(utf8).run();
}

OrderedJson OrderedJson::fromJsonValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return boolean(value.toBool());
    case QJsonValue::Double: {
        // Qt's reader keeps a whole number that fits 64 bits exactly; toInteger gives its default otherwise.
        const qint64 i = value.toInteger(0);
        constexpr qint64 limit = qint64(1) << 53;
        // 2^53 itself needs no digits here, as numberText writes it in full. It therefore still
        // equals the parsed form, which does keep them.
        if ((i != 0 || value.toInteger(1) == 0) && (i > limit || i < -limit))
            return exactNumber(value.toDouble(), QString::number(i));
        return number(value.toDouble());
    }
    case QJsonValue::String:
        return text(value.toString());
    case QJsonValue::Array: {
        QList<OrderedJson> items;
        for (const QJsonValue &v : value.toArray())
            items.append(fromJsonValue(v));
        return list(std::move(items));
    }
    case QJsonValue::Object: {
        QList<Member> members;
        const QJsonObject o = value.toObject();
        // QJsonObject iterates in key order, so the members come out sorted, not in the order of
        // the original text.
        for (auto it = o.begin(); it != o.end(); ++it)
            members.append({it.key(), fromJsonValue(it.value())});
        return object(std::move(members));
    }
    // Null and Undefined both become null.
    default:
        return {};
    }
}

OrderedJson::Type OrderedJson::type() const
{
    if (!m_node)
        return Type::null;
    switch (m_node->value.index()) {
    case 0: return Type::boolean;
    case 1: return Type::number;
    case 2: return Type::text;
    case 3: return Type::list;
    default: return Type::object;
    }
}

// Like the other accessors, gives a default instead of failing when the type differs, here false.
// The type test also guards the node, which null does not have.
bool OrderedJson::toBool() const
{
    return isBool() && std::get<bool>(m_node->value);
}

double OrderedJson::toNumber() const
{
    return isNumber() ? std::get<Node::Number>(m_node->value).value : 0.0;
}

QString OrderedJson::toNumberText() const
{
    if (!isNumber())
        return {};
    const Node::Number &n = std::get<Node::Number>(m_node->value);
    return n.exact.isEmpty() ? numberText(n.value) : n.exact;
}

QString OrderedJson::toText() const
{
    return isText() ? std::get<QString>(m_node->value) : QString();
}

// The reference points into the shared node, so it is valid only while some value still holds that
// node.
const QList<OrderedJson> &OrderedJson::items() const
{
    return isList() ? std::get<QList<OrderedJson>>(m_node->value) : noItems();
}

const QList<OrderedJson::Member> &OrderedJson::members() const
{
    return isObject() ? std::get<QList<Member>>(m_node->value) : noMembers();
}

// Gives nullptr for an absent key and for a value that is not an object. A key whose value is null
// gives a pointer to that null, so the two cases can be told apart. The pointer lives as long as
// the node.
const OrderedJson *OrderedJson::find(QStringView key) const
{
    for (const Member &m : members())
        if (m.first == key)
            return &m.second;
    return nullptr;
}

QJsonValue OrderedJson::toJsonValue() const
{
    switch (type()) {
    case Type::null:
        return QJsonValue(QJsonValue::Null);
    case Type::boolean:
        return toBool();
    case Type::number: {
        // Whole numbers go in as integers, as QJsonDocument would read them (exactly, up to 64 bits).
        const Node::Number &n = std::get<Node::Number>(m_node->value);
        // Digits that do not fit 64 bits, from 9223372036854775808 up, fall back to the nearest
        // double.
        if (!n.exact.isEmpty()) {
            bool ok = false;
            const qint64 i = n.exact.toLongLong(&ok);
            return ok ? QJsonValue(i) : QJsonValue(n.value);
        }
        const double d = n.value;
        // A value written as 3.0 or 3e0 thus becomes the integer 3, while 2.5 stays a double. The
        // limit also keeps the cast in range.
        if (std::trunc(d) == d && std::abs(d) <= kExactLimit)
            return QJsonValue(qint64(d));
        return d;
    }
    case Type::text:
        return toText();
    case Type::list: {
        QJsonArray a;
        for (const OrderedJson &v : items())
            a.append(v.toJsonValue());
        return a;
    }
    case Type::object:
        return toJsonObject();
    }
    return {};
}

// A value that is not an object gives an empty one, since members() is empty then. The member
// order is lost, as QJsonObject sorts by key.
QJsonObject OrderedJson::toJsonObject() const
{
    QJsonObject o;
    for (const auto &[key, value] : members())
        o.insert(key, value.toJsonValue());
    return o;
}

// Whole values up to 2^53 are written without an exponent, so 1e3 comes back as 1000. Others get
// the fewest digits that still read back as the same double.
QString OrderedJson::numberText(double value)
{
    if (std::trunc(value) == value && std::abs(value) <= kExactLimit)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString OrderedJson::toJsonText(int indent) const
{
    QString out;
    write(out, *this, indent, 0);
    return out;
}

// Values that share a node, or are both null, are equal without a walk through the tree.
bool OrderedJson::operator==(const OrderedJson &other) const
{
    if (m_node == other.m_node)
        return true;
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::null: return true;
    case Type::boolean: return toBool() == other.toBool();
    // The double alone is not enough: 9007199254740992 and 9007199254740993 share one and differ
    // only in their text. The numbers 1 and 1.0 are equal, as both are written as 1.
    case Type::number: return toNumber() == other.toNumber() && toNumberText() == other.toNumberText();
    case Type::text: return toText() == other.toText();
    case Type::list: return items() == other.items();
    // The lists compare in order, so two objects with the same members in a different order are
    // not equal.
    case Type::object: return members() == other.members();
    }
    return false;
}

} // namespace pelvo
