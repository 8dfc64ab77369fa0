#include "catalogue.h"
#include "jsonreader.h"

namespace pelvo {

using namespace Qt::StringLiterals;

ReadResult<Product> Product::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Product");
    QString id = r.text("id"_L1), categoryId = r.text("category_id"_L1), name = r.text("name"_L1);
    QString description = r.textOr("description"_L1);
    const qint64 price = r.integer("price"_L1);
    const bool active = r.boolean("is_active"_L1, true);
    QStringList allergens = r.textList("allergens"_L1);
    std::optional<QString> image = r.optText("image_url"_L1);
    if (image && image->isEmpty())
        image.reset();
    const std::optional<qint64> effective = r.optInteger("effective_price"_L1);
    const std::optional<qint64> override_ = r.optInteger("price_override"_L1);
    const std::optional<bool> available = r.optBoolean("is_available"_L1);
    return r.finish(Product(std::move(id), std::move(categoryId), std::move(name), std::move(description), price, active,
                            std::move(allergens), std::move(image), effective, override_, available));
}

ReadResult<Category> Category::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Category");
    QString id = r.text("id"_L1), name = r.text("name"_L1);
    QString icon = r.textOr("icon"_L1);
    const qint64 sort = r.integerOr("sort"_L1);
    std::optional<QString> image = r.optText("image_url"_L1);
    if (image && image->isEmpty())
        image.reset();
    const bool active = r.boolean("is_active"_L1, true);
    // Only entries that are objects with a non-empty "name" text count; anything else is dropped.
    QMap<QString, QString> names;
    if (const QJsonValue t = json.value("translations"_L1); t.isObject()) {
        const QJsonObject o = t.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isObject())
                continue;
            const QJsonValue n = it.value().toObject().value("name"_L1);
            if (n.isString() && !n.toString().isEmpty())
                names.insert(it.key(), n.toString());
        }
    }
    return r.finish(Category(std::move(id), std::move(name), std::move(icon), sort, std::move(image), active, std::move(names)));
}

const CartLine *CartState::line(const QString &productId) const
{
    for (const CartLine &l : m_lines) {
        if (l.product().id() == productId)
            return &l;
    }
    return nullptr;
}

bool CartState::operator==(const CartState &other) const
{
    if (m_sending != other.m_sending || m_pendingKey != other.m_pendingKey || m_lines.size() != other.m_lines.size())
        return false;
    for (const CartLine &l : m_lines) {
        const CartLine *o = other.line(l.product().id());
        if (!o || !(*o == l))
            return false;
    }
    return true;
}

size_t CartState::hashValue(size_t seed) const
{
    const CartState &r = *this;
    size_t lines = 0;
    for (const CartLine &l : r.m_lines)
        lines += qHash(l.product().id(), 0) * 131 + qHash(l, 0);
    return hashing::Fold(u"CartState", seed).all(lines, r.m_sending, r.m_pendingKey);
}

QString CartState::toString() const
{
    QString lines = u"{"_s;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (i)
            lines += u", "_s;
        lines += m_lines.at(i).product().id() + u": "_s + m_lines.at(i).toString();
    }
    lines += u"}"_s;
    return textform::Builder(u"CartState")
        .field(u"lines", lines).field(u"sending", m_sending).field(u"pendingKey", m_pendingKey).done();
}

} // namespace pelvo
