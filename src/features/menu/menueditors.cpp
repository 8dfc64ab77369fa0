#include "menueditors.h"

#include "menuservices.h"
#include "menuviewmodel.h"
#include "photopicker.h"

#include "api/apierror.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "repositories/catalog/catalogrepository.h"

#include <QCoroSignal>
#include <QDebug>
#include <QQmlEngine>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {
QString translate(const AppContainer *container, const char *key, const QVariantMap &args = {})
{
    const QString k = QString::fromLatin1(key);
    return container && container->translator() ? container->translator()->t(k, args) : k;
}

QString messageOf(const AppContainer *container, const ApiError &error)
{
    return container && container->translator() ? errorMessage(error, *container->translator()) : errorMessage(error);
}

// The photo step's outcome as the toast that ends a save: the photo's error, else "saved".
struct Outcome {
    QString message;
    bool isError = false;
};
} // namespace

// ---- CatalogEditorBase ----

CatalogEditorBase::CatalogEditorBase(AppContainer *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

void CatalogEditorBase::componentComplete()
{
    if (!m_container)
        m_container = AppContainer::of(qmlEngine(this));
}

QObject *CatalogEditorBase::menuObject() const
{
    return m_menu;
}

void CatalogEditorBase::setMenuObject(QObject *menu)
{
    auto *vm = qobject_cast<MenuAdminViewModel *>(menu);
    if (vm == m_menu)
        return;
    m_menu = vm;
    emit changed();
}

QString CatalogEditorBase::t(const char *key, const QVariantMap &args) const
{
    return translate(m_container, key, args);
}

QString CatalogEditorBase::errorTextOf(const ApiError &error) const
{
    return messageOf(m_container, error);
}

void CatalogEditorBase::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

void CatalogEditorBase::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit changed();
}

bool CatalogEditorBase::photoStepNeeded() const
{
    return m_picked.has_value() || (m_photoRemoved && !isNew() && !m_storedImageUrl.isEmpty());
}

void CatalogEditorBase::pickPhoto()
{
    (void)pickPhotoNow();
}

QCoro::Task<bool> CatalogEditorBase::pickPhotoNow()
{
    if (!m_container)
        co_return false;
    QPointer<CatalogEditorBase> self(this);
    PhotoChooser chooser = MenuServices::of(m_container)->photoChooser();
    if (!chooser)
        co_return false;
    auto task = chooser(t("photo.add"), t("photo.file_types"));
    const ChosenFile chosen = co_await std::move(task);
    if (!self)
        co_return false;
    if (chosen.kind == ChosenFile::failed) {
        qDebug().noquote() << "photo picker failed:" << chosen.error;
        emit toast(t("photo.unavailable"), true);
        co_return false;
    }
    if (chosen.kind == ChosenFile::cancelled)
        co_return false;
    co_return usePhotoFile(chosen.path);
}

bool CatalogEditorBase::usePhotoFile(const QString &path)
{
    const PhotoCheck check = readPhotoFile(path);
    if (!check.photo) {
        emit toast(t(check.errorKey.toLatin1().constData()), true);
        return false;
    }
    m_picked = check.photo;
    m_pickedUrl = QUrl::fromLocalFile(path);
    m_photoRemoved = false;
    emit changed();
    return true;
}

void CatalogEditorBase::removePhoto()
{
    m_picked.reset();
    m_pickedUrl = QUrl();
    m_photoRemoved = true;
    emit changed();
}

QCoro::Task<std::optional<CatalogIndex>> CatalogEditorBase::indexWhenLoaded(QPointer<AppContainer> container)
{
    if (!container)
        co_return std::nullopt;
    QPointer<CatalogIndexHolder> index = container->catalogServices()->catalogIndex();
    if (index && !index->hasData() && index->isError())
        index->invalidate();
    while (index && index->isLoading())
        co_await qCoro(index.data(), &StateHolder::statusChanged, std::chrono::seconds(20));
    if (!index || !index->data())
        co_return std::nullopt;
    co_return *index->data();
}

QCoro::Task<std::optional<CatalogIndex>> CatalogEditorBase::indexWithEntry(QPointer<AppContainer> container,
                                                                           std::function<bool(const CatalogIndex &)> has)
{
    auto first = indexWhenLoaded(container);
    std::optional<CatalogIndex> index = co_await std::move(first);
    if (!container || !index || has(*index))
        co_return index;
    if (QPointer<CatalogIndexHolder> holder = container->catalogServices()->catalogIndex())
        holder->invalidate();
    auto again = indexWhenLoaded(container);
    co_return co_await std::move(again);
}

// ---- ProductEditorForm ----

ProductEditorForm::ProductEditorForm(QObject *parent)
    : ProductEditorForm(nullptr, parent)
{
}

ProductEditorForm::ProductEditorForm(AppContainer *container, QObject *parent)
    : CatalogEditorBase(container, parent)
{
}

void ProductEditorForm::start(const QString &categoryId, const QVariantMap &product, const QVariantList &categories)
{
    if (!m_container)
        m_container = AppContainer::of(qmlEngine(this));
    m_categories = categories;
    m_categoryId = categoryId;
    m_id = product.value(u"id"_s).toString();
    m_storedName = product.value(u"name"_s).toString();
    m_name = m_storedName;
    m_price = m_id.isEmpty() ? QString() : formatPriceMinor(qint64(product.value(u"price"_s).toDouble()));
    m_description = product.value(u"description"_s).toString();
    m_allergens = product.value(u"allergens"_s).toStringList();
    m_active = product.value(u"isActive"_s, true).toBool();
    m_storedImageUrl = product.value(u"imageUrl"_s).toString();
    m_nameEn.clear();
    m_descriptionEn.clear();
    m_translations.reset();
    if (m_id.isEmpty()) {
        m_translations = QMap<QString, LocalizedText>{};
    } else if (m_container) {
        const auto &index = m_container->catalogServices()->catalogIndex()->data();
        if (index && index->productsById.contains(m_id)) {
            const ProductEntry entry = index->productsById.value(m_id);
            m_translations = entry.translations;
            const LocalizedText en = englishTextsOf(entry);
            m_nameEn = en.name;
            m_descriptionEn = en.description;
        }
    }
    m_nameEnAtStart = m_nameEn;
    m_descriptionEnAtStart = m_descriptionEn;
    emit changed();
}

#define PELVO_SETTER(cls, fn, member, type, extra) \
    void cls::fn(type v)                          \
    {                                             \
        if (member == v)                          \
            return;                               \
        member = v;                               \
        extra;                                    \
        emit changed();                           \
    }
PELVO_SETTER(ProductEditorForm, setName, m_name, const QString &, )
PELVO_SETTER(ProductEditorForm, setPrice, m_price, const QString &, )
PELVO_SETTER(ProductEditorForm, setDescription, m_description, const QString &, )
PELVO_SETTER(ProductEditorForm, setNameEn, m_nameEn, const QString &, m_englishTouched = true)
PELVO_SETTER(ProductEditorForm, setDescriptionEn, m_descriptionEn, const QString &, m_englishTouched = true)
PELVO_SETTER(ProductEditorForm, setActive, m_active, bool, )
PELVO_SETTER(ProductEditorForm, setCategoryId, m_categoryId, const QString &, )
PELVO_SETTER(CategoryEditorForm, setName, m_name, const QString &, )
PELVO_SETTER(CategoryEditorForm, setNameEn, m_nameEn, const QString &, m_englishTouched = true)
PELVO_SETTER(CategoryEditorForm, setIcon, m_icon, const QString &, )
PELVO_SETTER(CategoryEditorForm, setActive, m_active, bool, )
PELVO_SETTER(BranchPriceForm, setBranchId, m_branchId, const QString &, )
PELVO_SETTER(BranchPriceForm, setPrice, m_price, const QString &, )
#undef PELVO_SETTER

void ProductEditorForm::setAllergenField(const QString &v)
{
    if (m_allergenField == v)
        return;
    m_allergenField = v;
    emit changed();
    if (v.contains(u','))
        commitAllergens();
}

void ProductEditorForm::commitAllergens()
{
    const QStringList merged = parseAllergens(m_allergenField, m_allergens);
    m_allergenField.clear();
    if (merged.size() > m_allergens.size())
        m_allergens = merged;
    emit changed();
}

void ProductEditorForm::removeAllergen(const QString &allergen)
{
    const qsizetype i = m_allergens.indexOf(allergen);
    if (i < 0)
        return;
    m_allergens.removeAt(i);
    emit changed();
}

std::optional<QJsonObject> ProductEditorForm::requestBody() const
{
    const auto price = parsePriceMinor(m_price);
    if (!price)
        return std::nullopt;
    std::optional<QMap<QString, LocalizedText>> translations;
    const LocalizedText english{m_nameEn, m_descriptionEn};
    // Without the stored translations nothing is sent for them: a map built from nothing would
    // replace every other language.
    if (m_translations)
        translations = mergeEnglishTranslation(*m_translations, english);
    return productBody(m_categoryId, m_name.trimmed(), *price, m_description.trimmed(), parseAllergens(m_allergenField, m_allergens),
                       m_active, translations);
}

void ProductEditorForm::save()
{
    (void)saveNow();
}

QCoro::Task<bool> ProductEditorForm::saveNow()
{
    if (!m_container || m_busy)
        co_return false;
    commitAllergens();
    if (!parsePriceMinor(m_price)) {
        setErrorText(t("errors.invalid_price"));
        co_return false;
    }
    setBusy(true);
    setErrorText(QString());
    QPointer<ProductEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    if (!m_translations && !isNew()) {
        const QString productId = m_id;
        auto indexTask = indexWithEntry(container, [productId](const CatalogIndex &i) { return i.productsById.contains(productId); });
        const std::optional<CatalogIndex> index = co_await std::move(indexTask);
        if (!self || !container)
            co_return false;
        if (index && index->productsById.contains(m_id)) {
            const ProductEntry entry = index->productsById.value(m_id);
            m_translations = entry.translations;
            if (!m_englishTouched) {
                m_nameEn = englishTextsOf(entry).name;
                m_descriptionEn = englishTextsOf(entry).description;
            }
        }
        // Without the other languages the typed English cannot be sent without wiping them:
        // the sheet stays open with what was typed.
        if (!m_translations && (m_nameEn != m_nameEnAtStart || m_descriptionEn != m_descriptionEnAtStart)) {
            setBusy(false);
            setErrorText(t("menu.translations_unavailable"));
            co_return false;
        }
    }
    const std::optional<QJsonObject> body = requestBody();
    const std::optional<QString> id = isNew() ? std::nullopt : std::optional<QString>(m_id);
    const QString categoryId = m_categoryId;
    const bool photoStep = photoStepNeeded();
    const std::optional<PickedPhoto> photo = m_picked;
    QPointer<MenuAdminViewModel> menu = m_menu;
    auto *catalog = container->catalogServices();
    auto task = catalog->menuRepository()->saveProduct(id, body.value_or(QJsonObject()));
    const ApiResult<Product> saved = co_await std::move(task);
    if (!container)
        co_return false;
    if (saved.isErr()) {
        if (self) {
            setBusy(false);
            setErrorText(errorTextOf(saved.error()));
        }
        co_return false;
    }
    // From here on the sheet may be gone: the saved record's photo still follows.
    container->catalogServices()->refreshCatalog();
    if (menu)
        menu->revealCategory(categoryId);
    Outcome outcome{translate(container, "common.saved"), false};
    // The record is saved: its photo follows even when the sheet or the page goes meanwhile.
    if (photoStep) {
        QPointer<MenuRepository> repository = container->catalogServices()->menuRepository();
        auto photoTask = repository->setProductPhoto(saved.value().id(), photo);
        const ApiResult<Product> photoResult = co_await std::move(photoTask);
        if (!container)
            co_return false;
        container->catalogServices()->refreshCatalog();
        if (photoResult.isErr())
            outcome = {messageOf(container, photoResult.error()), true};
    }
    if (self) {
        setBusy(false);
        emit finished(outcome.message, outcome.isError);
    } else if (menu) {
        menu->showToast(outcome.message, outcome.isError);
    }
    co_return !outcome.isError;
}

void ProductEditorForm::deleteProduct()
{
    (void)deleteNow();
}

QCoro::Task<bool> ProductEditorForm::deleteNow()
{
    if (!m_container || m_busy || isNew())
        co_return false;
    setBusy(true);
    setErrorText(QString());
    QPointer<ProductEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    auto task = container->catalogServices()->menuRepository()->deleteProduct(m_id);
    const ApiResult<void> result = co_await std::move(task);
    if (!self || !container)
        co_return false;
    setBusy(false);
    if (result.isErr()) {
        setErrorText(errorTextOf(result.error()));
        co_return false;
    }
    container->catalogServices()->refreshCatalog();
    emit finished(t("menu.deleted"), false);
    co_return true;
}

// ---- CategoryEditorForm ----

CategoryEditorForm::CategoryEditorForm(QObject *parent)
    : CategoryEditorForm(nullptr, parent)
{
}

CategoryEditorForm::CategoryEditorForm(AppContainer *container, QObject *parent)
    : CatalogEditorBase(container, parent)
{
}

void CategoryEditorForm::start(const QVariantMap &category)
{
    if (!m_container)
        m_container = AppContainer::of(qmlEngine(this));
    m_id = category.value(u"id"_s).toString();
    m_storedName = category.value(u"name"_s).toString();
    m_name = m_storedName;
    m_icon = category.value(u"icon"_s).toString();
    m_active = category.value(u"isActive"_s, true).toBool();
    m_storedImageUrl = category.value(u"imageUrl"_s).toString();
    m_station = Station::kitchen;
    m_stationChanged = false;
    // Until the index entry is known, the list record's English name.
    m_nameEn = category.value(u"nameEn"_s).toString();
    m_translations.reset();
    if (m_id.isEmpty()) {
        m_translations = QMap<QString, LocalizedText>{};
    } else if (m_container) {
        const auto &index = m_container->catalogServices()->catalogIndex()->data();
        if (index && index->categoriesById.contains(m_id)) {
            const CategoryEntry entry = index->categoriesById.value(m_id);
            m_translations = entry.translations;
            m_station = entry.station;
            m_nameEn = englishTextsOf(entry);
        }
    }
    m_nameEnAtStart = m_nameEn;
    emit changed();
}

void CategoryEditorForm::setStation(const QString &v)
{
    const Station next = kitchenStationFromName(v);
    if (next == m_station && m_stationChanged)
        return;
    m_station = next;
    m_stationChanged = true;
    emit changed();
}

QJsonObject CategoryEditorForm::requestBody() const
{
    const std::optional<Station> station = m_translations || m_stationChanged ? std::optional<Station>(m_station) : std::nullopt;
    QMap<QString, LocalizedText> translations;
    if (m_translations) {
        // The stored English description stays; only the name is edited here.
        const QString description = m_translations->value(u"en"_s).description;
        translations = mergeEnglishTranslation(*m_translations, LocalizedText{m_nameEn, description});
    }
    QJsonObject body = categoryBody(m_name.trimmed(), m_icon, station, m_active, translations);
    if (!m_translations)
        body.remove(u"translations"_s);
    return body;
}

void CategoryEditorForm::save()
{
    (void)saveNow();
}

QCoro::Task<bool> CategoryEditorForm::saveNow()
{
    if (!m_container || m_busy)
        co_return false;
    setBusy(true);
    setErrorText(QString());
    QPointer<CategoryEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    if (!m_translations && !isNew()) {
        const QString categoryId = m_id;
        auto indexTask = indexWithEntry(container, [categoryId](const CatalogIndex &i) { return i.categoriesById.contains(categoryId); });
        const std::optional<CatalogIndex> index = co_await std::move(indexTask);
        if (!self || !container)
            co_return false;
        if (index && index->categoriesById.contains(m_id)) {
            const CategoryEntry entry = index->categoriesById.value(m_id);
            m_translations = entry.translations;
            if (!m_stationChanged)
                m_station = entry.station;
            if (!m_englishTouched)
                m_nameEn = englishTextsOf(entry);
        }
        if (!m_translations && m_nameEn != m_nameEnAtStart) {
            setBusy(false);
            setErrorText(t("menu.translations_unavailable"));
            co_return false;
        }
    }
    const QJsonObject body = requestBody();
    const std::optional<QString> id = isNew() ? std::nullopt : std::optional<QString>(m_id);
    const bool photoStep = photoStepNeeded();
    const std::optional<PickedPhoto> photo = m_picked;
    QPointer<MenuAdminViewModel> menu = m_menu;
    auto task = container->catalogServices()->menuRepository()->saveCategory(id, body);
    const ApiResult<Category> saved = co_await std::move(task);
    if (!container)
        co_return false;
    if (saved.isErr()) {
        if (self) {
            setBusy(false);
            setErrorText(errorTextOf(saved.error()));
        }
        co_return false;
    }
    // From here on the sheet may be gone: the saved record's photo still follows.
    container->catalogServices()->refreshCatalog();
    if (menu)
        menu->revealCategory(saved.value().id());
    Outcome outcome{translate(container, "common.saved"), false};
    if (photoStep) {
        QPointer<MenuRepository> repository = container->catalogServices()->menuRepository();
        auto photoTask = repository->setCategoryPhoto(saved.value().id(), photo);
        const ApiResult<Category> photoResult = co_await std::move(photoTask);
        if (!container)
            co_return false;
        container->catalogServices()->refreshCatalog();
        if (photoResult.isErr())
            outcome = {messageOf(container, photoResult.error()), true};
    }
    if (self) {
        setBusy(false);
        emit finished(outcome.message, outcome.isError);
    } else if (menu) {
        menu->showToast(outcome.message, outcome.isError);
    }
    co_return !outcome.isError;
}

void CategoryEditorForm::deleteCategory()
{
    (void)deleteNow();
}

QCoro::Task<bool> CategoryEditorForm::deleteNow()
{
    if (!m_container || m_busy || isNew())
        co_return false;
    setBusy(true);
    setErrorText(QString());
    QPointer<CategoryEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    QPointer<MenuAdminViewModel> menu = m_menu;
    const QString id = m_id;
    auto task = container->catalogServices()->menuRepository()->deleteCategory(id);
    const ApiResult<void> result = co_await std::move(task);
    if (!self || !container)
        co_return false;
    setBusy(false);
    if (result.isErr()) {
        setErrorText(errorTextOf(result.error()));
        co_return false;
    }
    container->catalogServices()->refreshCatalog();
    if (menu && menu->selectedCategoryId() == id)
        menu->setSelectedCategoryId(QString());
    emit finished(t("menu.deleted"), false);
    co_return true;
}

// ---- BranchPriceForm ----

BranchPriceForm::BranchPriceForm(QObject *parent)
    : BranchPriceForm(nullptr, parent)
{
}

BranchPriceForm::BranchPriceForm(AppContainer *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

void BranchPriceForm::componentComplete()
{
    if (!m_container)
        m_container = AppContainer::of(qmlEngine(this));
}

void BranchPriceForm::start(const QVariantMap &product)
{
    m_productId = product.value(u"id"_s).toString();
    m_name = product.value(u"name"_s).toString();
    m_base = qint64(product.value(u"price"_s).toDouble());
    m_override.reset();
    if (product.value(u"hasOverride"_s).toBool())
        m_override = qint64(product.value(u"priceOverride"_s).toDouble());
    m_price = m_override ? formatPriceMinor(*m_override) : QString();
    m_errorText.clear();
    emit changed();
}

void BranchPriceForm::save()
{
    (void)submit(EditorAction::save);
}

void BranchPriceForm::clear()
{
    (void)submit(EditorAction::remove);
}

QCoro::Task<bool> BranchPriceForm::submit(EditorAction action)
{
    if (!m_container || m_busy || m_branchId.isEmpty() || m_productId.isEmpty())
        co_return false;
    const menurules::BranchPriceDecision decision = menurules::decideBranchPrice(action, m_price, m_base, m_override);
    if (decision.kind == menurules::BranchPriceDecision::invalid) {
        m_errorText = translate(m_container, "errors.invalid_price");
        emit changed();
        co_return false;
    }
    if (decision.kind == menurules::BranchPriceDecision::nothing) {
        emit finished(QString(), false);
        co_return true;
    }
    m_busy = true;
    m_errorText.clear();
    emit changed();
    QPointer<BranchPriceForm> self(this);
    QPointer<AppContainer> container = m_container;
    const QString branchId = m_branchId;
    auto task = container->catalogServices()->menuRepository()->setBranchPrice(branchId, m_productId, decision.price);
    const ApiResult<Product> result = co_await std::move(task);
    if (!self || !container)
        co_return false;
    m_busy = false;
    if (result.isErr()) {
        m_errorText = messageOf(container, result.error());
        emit changed();
        co_return false;
    }
    container->catalogServices()->invalidateBranchProducts(branchId);
    emit changed();
    emit finished(translate(container, "common.saved"), false);
    co_return true;
}

} // namespace pelvo
