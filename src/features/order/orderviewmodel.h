#pragma once

#include "cartholder.h"
#include "container/family.h"
#include "forms/viewmodelbase.h"
#include "models/keyedlistmodel.h"
#include "records/catalogue.h"
#include "records/floor.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;
class BillHolder;
class BranchProductsHolder;
class CartHolder;
class CategoryListHolder;
class TablesHolder;

// The order page's grid: columns for the available width, and the tile height for the text sizes.
namespace ordergrid {
[[nodiscard]] int columns(qreal width, bool compact, qreal textScale);
[[nodiscard]] qreal tileWidth(qreal width, int columns);
[[nodiscard]] qreal tileHeight(qreal tileWidth, qreal nameLineHeight, qreal priceLineHeight);
[[nodiscard]] int nameLines(qreal tileWidth);
// Which of the four placeholder colour pairs a product without a photo takes.
[[nodiscard]] int placeholderPair(const QString &name);
// The placeholder's letter: the name's first character in upper case.
[[nodiscard]] QString placeholderLetter(const QString &name);
} // namespace ordergrid

// Whether the branch's loaded table list no longer offers the table: it is missing or inactive.
[[nodiscard]] bool tableGoneFrom(const QList<TableInfo> &tables, const QString &tableId);

// One row of the menu list: a category heading, or up to `columns` product cards.
struct MenuRow {
    QString id;
    QString kind; // "header" or "cards"
    QString categoryId;
    QString label;
    QString icon;
    QVariantList cells;
    bool operator==(const MenuRow &) const = default;
};

// The order page's logic: what the content shows, the menu rows for the search and the width,
// the cart's lines, the subtitle, the send flow and its toasts, and the leave rule. The page
// gives the table, the branch, its search text and its geometry.
class OrderViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    // QML reads the screen states by their scope.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QString tableId READ tableId WRITE setTableId NOTIFY keysChanged)
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY keysChanged)
    Q_PROPERTY(QString tableName READ tableName WRITE setTableName NOTIFY keysChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY geometryChanged)
    Q_PROPERTY(qreal nameLineHeight READ nameLineHeight WRITE setNameLineHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal priceLineHeight READ priceLineHeight WRITE setPriceLineHeight NOTIFY geometryChanged)
    // True once the branch's loaded table list lacks the table or shows it inactive; the page's
    // lease on the branch's tables keeps it current.
    Q_PROPERTY(bool tableGone READ tableGone WRITE setTableGone NOTIFY contentChanged)

    Q_PROPERTY(bool compact READ compact NOTIFY windowClassChanged)
    // 0 in the compact class; 320 or 380 in the wider ones.
    Q_PROPERTY(qreal orderColumnWidth READ orderColumnWidth NOTIFY windowClassChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    // What a card a row keeps hidden shows: a row of the list keeps the cards it once made.
    Q_PROPERTY(QVariantMap blankCell READ blankCell CONSTANT)
    Q_PROPERTY(qreal tileWidth READ tileWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal tileHeight READ tileHeight NOTIFY layoutChanged)
    Q_PROPERTY(int nameLines READ nameLines NOTIFY layoutChanged)

    Q_PROPERTY(Content content READ content NOTIFY contentChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY contentChanged)
    // The menu as rows; roles id, kind, categoryId, label, icon, cells. A cell is a map of
    // id, name, price, imageUrl, soldOut, quantity, pair, letter, accessibleName.
    Q_PROPERTY(pelvo::KeyedListModel *rows READ rows CONSTANT)
    // The jump bar: [{value, label, row}], one per shown section.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY layoutChanged)

    // The cart. Lines: roles productId, name, quantity, note, lineTotal.
    Q_PROPERTY(pelvo::KeyedListModel *lines READ lines CONSTANT)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY cartChanged)
    Q_PROPERTY(double total READ total NOTIFY cartChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY cartChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY cartChanged)

    Q_PROPERTY(bool billOpen READ billOpen NOTIFY billChanged)
    Q_PROPERTY(double billTotal READ billTotal NOTIFY billChanged)

public:
    // What the content shows; TableMissing: the table is gone or its bill answers not found.
    enum class Content { TableMissing, Loading, Error, Empty, Search, Sections };
    Q_ENUM(Content)

    explicit OrderViewModel(QObject *parent = nullptr);
    OrderViewModel(AppContainer *container, QObject *parent);
    ~OrderViewModel() override;

    QString tableId() const { return m_tableId; }
    void setTableId(const QString &id);
    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name);
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal w);
    qreal windowWidth() const { return m_windowWidth; }
    void setWindowWidth(qreal w);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal s);
    qreal nameLineHeight() const { return m_nameLine; }
    void setNameLineHeight(qreal h);
    qreal priceLineHeight() const { return m_priceLine; }
    void setPriceLineHeight(qreal h);
    bool tableGone() const { return m_tableGone; }
    void setTableGone(bool gone);

    bool compact() const;
    qreal orderColumnWidth() const;
    int columns() const { return m_columns; }
    QVariantMap blankCell() const { return cell(Product()); }
    qreal tileWidth() const { return m_tileWidth; }
    qreal tileHeight() const { return m_tileHeight; }
    int nameLines() const { return ordergrid::nameLines(m_tileWidth); }
    Content content() const;
    QString errorMessage() const;
    KeyedListModel *rows() const { return m_rows; }
    QVariantList sections() const { return m_sections; }
    KeyedListModel *lines() const { return m_lines; }
    int itemCount() const;
    double total() const;
    bool sending() const;
    bool canSend() const { return itemCount() > 0 && !sending(); }
    bool billOpen() const;
    double billTotal() const;

    // The shown products in their order (the search or the sections), for tests.
    QStringList shownProductIds() const;
    CartHolder *cart() const { return m_cart; }

    Q_INVOKABLE void addProduct(const QString &productId);
    Q_INVOKABLE void removeOne(const QString &productId);
    Q_INVOKABLE void setQuantity(const QString &productId, int quantity);
    Q_INVOKABLE void setNote(const QString &productId, const QString &note);
    Q_INVOKABLE int quantityOf(const QString &productId) const;
    Q_INVOKABLE QString productName(const QString &productId) const;
    Q_INVOKABLE void retryProducts();
    // Sends the cart and tells the outcome through toast(); nothing when empty or sending.
    Q_INVOKABLE void submit();
    // Back or Escape: true when the page may close now, false when it must ask first.
    Q_INVOKABLE bool mayLeave() const;
    // The user confirmed leaving: the cart is emptied.
    Q_INVOKABLE void leaveConfirmed();
    // Closes the page.
    Q_INVOKABLE void close();
    // Opens the table's bill page.
    Q_INVOKABLE void openBill();
    // The section (category id) at a row of the list, for the jump bar's highlight.
    Q_INVOKABLE QString sectionAtRow(int row) const;

signals:
    void keysChanged();
    void searchTextChanged();
    void geometryChanged();
    void windowClassChanged();
    void layoutChanged();
    void contentChanged();
    void cartChanged();
    void billChanged();
    void toast(const QString &message, bool isError);

protected:
    void start() override;

private:
    void bind();
    void rebuild();
    void relayout();
    void syncLines();
    void syncTableGone();
    const Product *findProduct(const QString &id) const;
    QVariantMap cell(const Product &p) const;

    QString m_tableId, m_branchId, m_tableName, m_search;
    qreal m_width = 0, m_windowWidth = 0, m_textScale = 1, m_nameLine = 18, m_priceLine = 18;
    bool m_tableGone = false;
    bool m_complete = false;
    int m_columns = 2;
    qreal m_tileWidth = 0, m_tileHeight = 0;

    Lease<QString, BillHolder> m_bill;
    Lease<QString, BranchProductsHolder> m_products;
    Lease<QString, TablesHolder> m_tables;
    QPointer<CategoryListHolder> m_categories;
    QPointer<CartHolder> m_cart;
    QList<QMetaObject::Connection> m_connections;

    RecordListModel<MenuRow> *m_rows;
    RecordListModel<CartLine> *m_lines;
    QVariantList m_sections;
    QStringList m_shown;
};

} // namespace pelvo
