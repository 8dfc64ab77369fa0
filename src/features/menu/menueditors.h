#pragma once

#include "menurules.h"

#include "forms/formbase.h"
#include "records/catalogue.h"
#include "repositories/catalog/entityphoto.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace pelvo {

class ApiError;
class AppContainer;
class MenuAdminViewModel;

// What the product and category editors share: the page they came from, the busy flag, the
// failure shown inside the sheet, and the photo picked or removed.
class CatalogEditorBase : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the catalogue editors")
    // The menu page's view-model: it gets the chosen category and, once the sheet is gone, the toast.
    Q_PROPERTY(QObject *menu READ menuObject WRITE setMenuObject NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString storedName READ storedName NOTIFY changed)
    // The photo the field shows: the picked file, else the stored one unless removed.
    Q_PROPERTY(QUrl pickedPhotoUrl READ pickedPhotoUrl NOTIFY changed)
    Q_PROPERTY(QString shownImageUrl READ shownImageUrl NOTIFY changed)
    Q_PROPERTY(bool photoRemoved READ photoRemoved NOTIFY changed)

public:
    explicit CatalogEditorBase(AppContainer *container, QObject *parent);

    QObject *menuObject() const;
    void setMenuObject(QObject *menu);
    bool isNew() const { return m_id.isEmpty(); }
    QString storedName() const { return m_storedName; }
    QUrl pickedPhotoUrl() const { return m_pickedUrl; }
    QString shownImageUrl() const { return m_photoRemoved || isNew() ? QString() : m_storedImageUrl; }
    bool photoRemoved() const { return m_photoRemoved; }
    const std::optional<PickedPhoto> &pickedPhoto() const { return m_picked; }

    // Asks the desktop for a photo and checks it; refusals are told as toasts.
    Q_INVOKABLE void pickPhoto();
    QCoro::Task<bool> pickPhotoNow();
    // Takes a chosen file as the chooser would give it.
    Q_INVOKABLE bool usePhotoFile(const QString &path);
    Q_INVOKABLE void removePhoto();

signals:
    // The sheet closes; `message` is shown.
    void finished(const QString &message, bool isError);
    void toast(const QString &message, bool isError);

protected:
    QString t(const char *key, const QVariantMap &args = {}) const;
    // The photo step after a saved record: the picked photo, or the removal of a stored one.
    bool photoStepNeeded() const;
    // The index entry may still be on its way: waits for a load that runs, or starts one.
    static QCoro::Task<std::optional<CatalogIndex>> indexWhenLoaded(QPointer<AppContainer> container);
    // As above; when the loaded index lacks the entry (the record is newer than the index), it is
    // loaded once more.
    static QCoro::Task<std::optional<CatalogIndex>> indexWithEntry(QPointer<AppContainer> container,
                                                                   std::function<bool(const CatalogIndex &)> has);
    // After the record is saved: its photo, picked or removed, with the form while it lives. The
    // toast's text and whether it tells a failure.
    static QCoro::Task<std::pair<QString, bool>> savePhoto(QPointer<CatalogEditorBase> self, QPointer<AppContainer> container,
                                                           bool isProduct, QString id, std::optional<PickedPhoto> photo,
                                                           QString storedImageUrl);
    // After a save that is done: the catalogue and the page follow, then the photo; the sheet closes
    // with the outcome, or the page tells it when the sheet is gone.
    static QCoro::Task<bool> finishSave(QPointer<CatalogEditorBase> self, QPointer<AppContainer> container,
                                        QPointer<MenuAdminViewModel> menu, bool isProduct, QString savedId,
                                        QString shownCategoryId, QString message, bool photoStep,
                                        std::optional<PickedPhoto> photo, QString storedImageUrl);
    // Removes the record, settling a lost reply by the catalogue read again.
    QCoro::Task<bool> removeNow(bool isProduct);

    QPointer<MenuAdminViewModel> m_menu;
    QString m_id;
    QString m_storedName;
    QString m_storedImageUrl;
    std::optional<PickedPhoto> m_picked;
    QUrl m_pickedUrl;
    bool m_photoRemoved = false;
};

// The product editor: photo, name, price, description, allergens, the English texts, the
// category and the active flag.
class ProductEditorForm : public pelvo::CatalogEditorBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString productId READ productId NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString nameEn READ nameEn WRITE setNameEn NOTIFY changed)
    Q_PROPERTY(QString descriptionEn READ descriptionEn WRITE setDescriptionEn NOTIFY changed)
    Q_PROPERTY(QString allergenField READ allergenField WRITE setAllergenField NOTIFY changed)
    Q_PROPERTY(QStringList allergens READ allergens NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY changed)
    // [{id, name}], taken when the editor starts.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)

public:
    explicit ProductEditorForm(QObject *parent = nullptr);
    ProductEditorForm(AppContainer *container, QObject *parent);

    // Starts a new product in `categoryId`, or editing `product` (MenuAdminViewModel::productData).
    Q_INVOKABLE void start(const QString &categoryId, const QVariantMap &product, const QVariantList &categories);

    QString productId() const { return m_id; }
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString price() const { return m_price; }
    void setPrice(const QString &v);
    QString description() const { return m_description; }
    void setDescription(const QString &v);
    QString nameEn() const { return m_nameEn; }
    void setNameEn(const QString &v);
    QString descriptionEn() const { return m_descriptionEn; }
    void setDescriptionEn(const QString &v);
    QString allergenField() const { return m_allergenField; }
    // Text with a comma in it is taken into the list at once.
    void setAllergenField(const QString &v);
    QStringList allergens() const { return m_allergens; }
    bool isActive() const { return m_active; }
    void setActive(bool v);
    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString &v);
    QVariantList categories() const { return m_categories; }

    // The field's text into the list; the field is cleared.
    Q_INVOKABLE void commitAllergens();
    Q_INVOKABLE void removeAllergen(const QString &allergen);

    // What the save sends: none when the price does not read.
    std::optional<QJsonObject> requestBody() const;

    Q_INVOKABLE void save();
    QCoro::Task<bool> saveNow();
    // After the user confirmed.
    Q_INVOKABLE void deleteProduct();
    QCoro::Task<bool> deleteNow();

private:
    QString m_name, m_price, m_description, m_nameEn, m_descriptionEn, m_allergenField, m_categoryId;
    QStringList m_allergens;
    bool m_active = true;
    QVariantList m_categories;
    std::optional<QMap<QString, LocalizedText>> m_translations; // the index entry's, when known
    bool m_englishTouched = false;
    QString m_nameEnAtStart, m_descriptionEnAtStart;
};

// The category editor: name, English name, icon, photo, station and the active flag.
class CategoryEditorForm : public pelvo::CatalogEditorBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString categoryId READ categoryId NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString nameEn READ nameEn WRITE setNameEn NOTIFY changed)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
    // "kitchen", "bar" or "none".
    Q_PROPERTY(QString station READ station WRITE setStation NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)

public:
    explicit CategoryEditorForm(QObject *parent = nullptr);
    CategoryEditorForm(AppContainer *container, QObject *parent);

    // Starts a new category, or editing `category` (MenuAdminViewModel::categoryData).
    Q_INVOKABLE void start(const QVariantMap &category);

    QString categoryId() const { return m_id; }
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString nameEn() const { return m_nameEn; }
    void setNameEn(const QString &v);
    QString icon() const { return m_icon; }
    void setIcon(const QString &v);
    QString station() const { return enumName(m_station); }
    void setStation(const QString &v);
    bool isActive() const { return m_active; }
    void setActive(bool v);

    // With `translations` none, none is sent.
    QJsonObject requestBody() const;

    Q_INVOKABLE void save();
    QCoro::Task<bool> saveNow();
    Q_INVOKABLE void deleteCategory();
    QCoro::Task<bool> deleteNow();

private:
    QString m_name, m_nameEn, m_icon;
    Station m_station = Station::kitchen;
    bool m_stationChanged = false;
    bool m_active = true;
    bool m_englishTouched = false;
    QString m_nameEnAtStart;
    std::optional<QMap<QString, LocalizedText>> m_translations;
};

// The branch price sheet of one product at the selected branch.
class BranchPriceForm : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY changed)
    Q_PROPERTY(QString productName READ productName NOTIFY changed)
    Q_PROPERTY(double basePrice READ basePrice NOTIFY changed)
    Q_PROPERTY(bool hasOverride READ hasOverride NOTIFY changed)
    Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY changed)

public:
    explicit BranchPriceForm(QObject *parent = nullptr);
    BranchPriceForm(AppContainer *container, QObject *parent);

    // `product` from MenuAdminViewModel::productData.
    Q_INVOKABLE void start(const QVariantMap &product);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &v);
    QString productName() const { return m_name; }
    double basePrice() const { return double(m_base); }
    bool hasOverride() const { return m_override.has_value(); }
    QString price() const { return m_price; }
    void setPrice(const QString &v);

    // The field saved (save) or the branch price cleared (clear).
    Q_INVOKABLE void save();
    Q_INVOKABLE void clear();
    QCoro::Task<bool> apply(EditorAction action);

signals:
    void finished(const QString &message, bool isError);

private:
    QString m_branchId, m_productId, m_name, m_price;
    qint64 m_base = 0;
    std::optional<qint64> m_override;
};

} // namespace pelvo
