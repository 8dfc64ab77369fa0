/*
 * Runs the forms that edit a product, a category and a product's price in one branch. start()
 * fills a form and must come first; for products and categories the id it stores decides between
 * creating and changing. Saving hands submit() a write and a settle check that reloads the record
 * when the outcome is unknown. Product and category saves then end in finishSave, which refreshes
 * the catalogue, runs the photo step and reports. The coroutines copy what they need and hold
 * objects by QPointer, since the form or the container can be gone after a wait.
 */
#include "menueditors.h"

#include "menuservices.h"
#include "menuviewmodel.h"
#include "menusettle.h"
#include "photopicker.h"

#include "api/apierror.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "repositories/catalog/catalogrepository.h"

#include <QCoroSignal>
#include <QDebug>
#include <QSet>

#include <memory>
#include <tuple>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {
// Without a container or a translator the key itself is the text.
QString translate(const AppContainer *container, const char *key, const QVariantMap &args = {})
{
    const QString k = QString::fromLatin1(key);
    return container && container->translator() ? container->translator()->t(k, args) : k;
}

QPointer<Translator> translatorOf(const AppContainer *container)
{
    return container ? container->translator() : nullptr;
}

// What a saved product or category must show for a save of unknown outcome to count as done.
struct Expected {
    // Name and description are compared with the record as they are, so they must be trimmed the
    // same way as in the request.
    QString name;
    bool active = true;
    QString categoryId; // products only
    // None leaves the price out of the comparison.
    std::optional<qint64> price;
    QString description;
    QString icon; // categories only
};

bool productMatches(const Product &p, const Expected &e)
{
    return p.name() == e.name && p.isActive() == e.active && p.categoryId() == e.categoryId && (!e.price || p.price() == *e.price)
           && p.description() == e.description;
}

bool categoryMatches(const Category &c, const Expected &e)
{
    return c.name() == e.name && c.isActive() == e.active && c.icon() == e.icon;
}

// After a save of unknown outcome: the record by its id, or for a new one a record of that name
// the editor did not know before (`found` gets its id).
QCoro::Task<Settled> settleProductSave(QPointer<MenuRepository> repo, std::optional<QString> id, Expected expected,
                                       QSet<QString> known, std::shared_ptr<QString> found)
{
    if (!repo)
        co_return Settled::Unclear;
    auto task = repo->fetchAdminProducts();
    const ApiResult<QList<ProductEntry>> list = co_await std::move(task);
    if (list.isErr())
        co_return Settled::Unclear;
    for (const ProductEntry &entry : list.value()) {
        const Product &p = entry.product;
        // An existing product is found by id alone. A new one has no id yet, so it must be missing
        // from `known` and match name and category; a product in `known` with the same name is not
        // taken for the new one.
        if (id ? p.id() == *id : (!known.contains(p.id()) && p.name() == expected.name && p.categoryId() == expected.categoryId)) {
            *found = p.id();
            co_return productMatches(p, expected) ? Settled::Done : Settled::NotDone;
        }
    }
    // A known id missing from the list proves nothing about the save, whereas a new record that
    // does not show counts as not created.
    co_return id ? Settled::Unclear : Settled::NotDone;
}

QCoro::Task<Settled> settleCategorySave(QPointer<MenuRepository> repo, std::optional<QString> id, Expected expected,
                                        QSet<QString> known, std::shared_ptr<QString> found)
{
    if (!repo)
        co_return Settled::Unclear;
    auto task = repo->fetchAdminCategories();
    const ApiResult<QList<CategoryEntry>> list = co_await std::move(task);
    if (list.isErr())
        co_return Settled::Unclear;
    for (const CategoryEntry &entry : list.value()) {
        const Category &c = entry.category;
        // The same search as for products, but a new category is told by its name alone among the
        // unknown ones.
        if (id ? c.id() == *id : (!known.contains(c.id()) && c.name() == expected.name)) {
            *found = c.id();
            co_return categoryMatches(c, expected) ? Settled::Done : Settled::NotDone;
        }
    }
    co_return id ? Settled::Unclear : Settled::NotDone;
}

// After a removal or a photo step of unknown outcome: the record's state in the reloaded list.
// `state` is none while the record is gone, else its image URL.
QCoro::Task<std::optional<std::optional<QString>>> reloadRecord(QPointer<MenuRepository> repo, bool isProduct, QString id,
                                                                bool *readable)
{
    *readable = false;
    // Callers must look at *readable first: none with false means the list could not be read, none
    // with true means the record is gone.
    if (!repo)
        co_return std::nullopt;
    if (isProduct) {
        auto task = repo->fetchAdminProducts();
        const ApiResult<QList<ProductEntry>> list = co_await std::move(task);
        if (list.isErr())
            co_return std::nullopt;
        *readable = true;
        // The outer optional tells whether the record exists, the inner one whether it has an
        // image.
        for (const ProductEntry &entry : list.value())
            if (entry.product.id() == id)
                co_return std::optional<std::optional<QString>>(entry.product.imageUrl());
        co_return std::nullopt;
    }
    auto task = repo->fetchAdminCategories();
    const ApiResult<QList<CategoryEntry>> list = co_await std::move(task);
    if (list.isErr())
        co_return std::nullopt;
    *readable = true;
    for (const CategoryEntry &entry : list.value())
        if (entry.category.id() == id)
            co_return std::optional<std::optional<QString>>(entry.category.imageUrl());
    co_return std::nullopt;
}

QCoro::Task<Settled> settleRemoved(QPointer<MenuRepository> repo, bool isProduct, QString id)
{
    // reloadRecord writes here through a pointer, so this frame must live until the await below
    // ends.
    bool readable = false;
    auto reload = reloadRecord(repo, isProduct, id, &readable);
    const auto state = co_await std::move(reload);
    if (!readable)
        co_return Settled::Unclear;
    co_return state ? Settled::NotDone : Settled::Done;
}

// A new photo shows as another image URL than the stored one; a removal as none.
QCoro::Task<Settled> settlePhoto(QPointer<MenuRepository> repo, bool isProduct, QString id, bool removing, QString storedUrl)
{
    bool readable = false;
    auto reload = reloadRecord(repo, isProduct, id, &readable);
    const auto state = co_await std::move(reload);
    // A record that is gone says nothing about its photo, so it counts as unclear.
    if (!readable || !state)
        co_return Settled::Unclear;
    const QString url = state->value_or(QString());
    if (removing)
        co_return url.isEmpty() ? Settled::Done : Settled::NotDone;
    // With a.png stored, a reload showing b.png is done; one still showing a.png, or no image, is
    // not.
    co_return !url.isEmpty() && url != storedUrl ? Settled::Done : Settled::NotDone;
}
} // namespace

// ---- CatalogEditorBase ----

CatalogEditorBase::CatalogEditorBase(AppContainer *container, QObject *parent)
    : FormBase(parent)
{
    attach(container);
}

QObject *CatalogEditorBase::menuObject() const
{
    return m_menu;
}

void CatalogEditorBase::setMenuObject(QObject *menu)
{
    // Another type of object becomes null here and clears the menu; changed() follows only when
    // the pointer differs.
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

// A missing photo means removing the stored one. The result is the message to show and whether it
// is an error. The form is used only through `self`, because the step also runs after the sheet
// has closed.
QCoro::Task<std::pair<QString, bool>> CatalogEditorBase::savePhoto(QPointer<CatalogEditorBase> self, QPointer<AppContainer> container,
                                                                     bool isProduct, QString id, std::optional<PickedPhoto> photo,
                                                                     QString storedImageUrl)
{
    QPointer<MenuRepository> repository = container->catalogServices()->menuRepository();
    // The closure must outlive the coroutine it starts, which reads its captures from here; this
    // frame stays until `run` is done.
    auto write = [repository, isProduct, id, photo]() -> QCoro::Task<ApiResult<void>> {
        if (!repository)
            co_return ApiResult<void>::err(ApiError::unknownError(u"no repository"_s));
        if (isProduct) {
            auto task = repository->setProductPhoto(id, photo);
            const ApiResult<Product> r = co_await std::move(task);
            co_return r.isOk() ? ApiResult<void>::ok() : ApiResult<void>::err(r.error());
        }
        auto task = repository->setCategoryPhoto(id, photo);
        const ApiResult<Category> r = co_await std::move(task);
        co_return r.isOk() ? ApiResult<void>::ok() : ApiResult<void>::err(r.error());
    };
    const bool removing = !photo;
    auto settle = [repository, isProduct, id, removing, storedImageUrl]() -> QCoro::Task<Settled> {
        auto check = settlePhoto(repository, isProduct, id, removing, storedImageUrl);
        co_return co_await std::move(check);
    };
    auto sent = write();
    // The form may be gone already: the photo of the saved record still follows.
    auto run = self ? self->submit(std::move(sent), u"common.saved"_s, std::move(settle))
                    : FormBase::settleWrite(std::move(sent), u"common.saved"_s, std::move(settle), {}, translatorOf(container));
    const Result<void> result = co_await std::move(run);
    // Also after a failed step, since the photo may have changed without the reply arriving.
    if (container)
        container->catalogServices()->refreshCatalog();
    co_return std::pair<QString, bool>{result.message, !result.done()};
}

// Common end of a product or category save: the record is stored by now, and only the photo can
// still fail. `shownCategoryId` is the product's category, or for a category its own id.
QCoro::Task<bool> CatalogEditorBase::finishSave(QPointer<CatalogEditorBase> self, QPointer<AppContainer> container,
                                               QPointer<MenuAdminViewModel> menu, bool isProduct, QString savedId,
                                               QString shownCategoryId, QString message, bool photoStep,
                                               std::optional<PickedPhoto> photo, QString storedImageUrl)
{
    // From here on the sheet may be gone: the saved record's photo still follows.
    container->catalogServices()->refreshCatalog();
    if (menu)
        menu->revealCategory(shownCategoryId);
    bool isError = false;
    // Without a photo step the save's message stays; with one, the photo's message and error flag
    // replace it.
    if (photoStep) {
        auto step = savePhoto(self, container, isProduct, savedId, std::move(photo), storedImageUrl);
        std::tie(message, isError) = co_await std::move(step);
        if (!container)
            co_return false;
    }
    // The form reports when it still exists; otherwise the message goes to the menu as a toast.
    if (self)
        emit self->finished(message, isError);
    else if (menu)
        menu->showToast(message, isError);
    // False here means that the photo failed; the record itself is saved all the same.
    co_return !isError;
}

QCoro::Task<bool> CatalogEditorBase::removeNow(bool isProduct)
{
    // A new record has no id to delete, and a running request is not joined by a second one.
    if (!m_container || busy() || isNew())
        co_return false;
    QPointer<CatalogEditorBase> self(this);
    QPointer<AppContainer> container = m_container;
    QPointer<MenuAdminViewModel> menu = m_menu;
    QPointer<MenuRepository> repository = container->catalogServices()->menuRepository();
    const QString id = m_id;
    auto write = isProduct ? repository->deleteProduct(id) : repository->deleteCategory(id);
    auto settle = [repository, isProduct, id]() -> QCoro::Task<Settled> {
        auto check = settleRemoved(repository, isProduct, id);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), u"menu.deleted"_s, std::move(settle));
    const auto result = co_await std::move(submitted);
    if (!self || !container || !result.done())
        co_return false;
    container->catalogServices()->refreshCatalog();
    // A deleted category must not stay selected; another selection is left alone.
    if (!isProduct && menu && menu->selectedCategoryId() == id)
        menu->setSelectedCategoryId(QString());
    emit finished(result.message, false);
    co_return true;
}

bool CatalogEditorBase::photoStepNeeded() const
{
    // A picked photo wins over a removal. Removing counts only for an existing record with a
    // stored image: a new record has nothing on the service to remove.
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
    // The picker can stay open longer than the form lives.
    if (!self)
        co_return false;
    if (chosen.kind == ChosenFile::failed) {
        qDebug().noquote() << "photo picker failed:" << chosen.error;
        emit toast(t("photo.unavailable"), true);
        co_return false;
    }
    // A cancelled picker changes nothing and shows no message, unlike a failed one.
    if (chosen.kind == ChosenFile::cancelled)
        co_return false;
    co_return usePhotoFile(chosen.path);
}

bool CatalogEditorBase::usePhotoFile(const QString &path)
{
    const PhotoCheck check = readPhotoFile(path);
    // A rejected file leaves the earlier photo and its URL in place.
    if (!check.photo) {
        emit toast(t(check.errorKey.toLatin1().constData()), true);
        return false;
    }
    m_picked = check.photo;
    m_pickedUrl = QUrl::fromLocalFile(path);
    // Undoes an earlier removePhoto, so a picked photo and a removal exclude each other.
    m_photoRemoved = false;
    emit changed();
    return true;
}

void CatalogEditorBase::removePhoto()
{
    m_picked.reset();
    m_pickedUrl = QUrl();
    // Only a mark: nothing is sent until the next save, where photoStepNeeded reads it.
    m_photoRemoved = true;
    emit changed();
}

QCoro::Task<std::optional<CatalogIndex>> CatalogEditorBase::indexWhenLoaded(QPointer<AppContainer> container)
{
    if (!container)
        co_return std::nullopt;
    QPointer<CatalogIndexHolder> index = container->catalogServices()->catalogIndex();
    // A failed load is started anew; without this the loop below would be skipped and the old
    // failure returned as none.
    if (index && !index->hasData() && index->isError())
        index->invalidate();
    // Each wait ends at a status change or after 20 seconds, then the state is read again. The
    // QPointer is tested in each round, since the holder can go while waiting.
    while (index && index->isLoading())
        co_await qCoro(index.data(), &StateHolder::statusChanged, std::chrono::seconds(20));
    if (!index || !index->data())
        co_return std::nullopt;
    co_return *index->data();
}

// Gives the index as it is when `has` accepts it, else reloads once. The second answer is not
// tested, so callers must look for their entry themselves.
QCoro::Task<std::optional<CatalogIndex>> CatalogEditorBase::indexWithEntry(QPointer<AppContainer> container,
                                                                           std::function<bool(const CatalogIndex &)> has)
{
    auto first = indexWhenLoaded(container);
    std::optional<CatalogIndex> index = co_await std::move(first);
    // No second try without an index: indexWhenLoaded has already started a failed one again.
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
    m_categories = categories;
    m_categoryId = categoryId;
    m_id = product.value(u"id"_s).toString();
    m_storedName = product.value(u"name"_s).toString();
    clearError();
    m_name = m_storedName;
    // A new product starts with an empty price field, not with a formatted 0.
    m_price = m_id.isEmpty() ? QString() : formatPriceMinor(qint64(product.value(u"price"_s).toDouble()));
    m_description = product.value(u"description"_s).toString();
    m_allergens = product.value(u"allergens"_s).toStringList();
    m_active = product.value(u"isActive"_s, true).toBool();
    m_storedImageUrl = product.value(u"imageUrl"_s).toString();
    m_nameEn.clear();
    m_descriptionEn.clear();
    // None means the stored translations are not known, an empty map that there are none. Only a
    // known map may be sent, so an existing product outside the loaded index stays at none and
    // saveNow looks it up again.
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
    // saveNow compares with these to see whether English was typed while the stored translations
    // were unknown.
    m_nameEnAtStart = m_nameEn;
    m_descriptionEnAtStart = m_descriptionEn;
    emit changed();
}

// Writes the plain setters of all three forms. An equal value returns early, so a binding that
// writes back what it read causes no further changed(). `extra` runs before the signal, so
// handlers see it done.
#define PELVO_SETTER(cls, fn, member, type, extra) \
    void cls::fn(type v)                          \
    {                                             \
        if (member == v)                          \
            return;                               \
        member = v;                               \
        extra;                                    \
        emit changed();                           \
    }
// The setters for English also mark it as touched, which keeps a late index entry from overwriting
// the typed text in saveNow.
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
    // A comma ends an entry: the field is merged into the list and emptied, so this setter can
    // leave another text than it was given.
    if (v.contains(u','))
        commitAllergens();
}

void ProductEditorForm::commitAllergens()
{
    const QStringList merged = parseAllergens(m_allergenField, m_allergens);
    m_allergenField.clear();
    // When the merged list is no longer than the old one, the field added nothing and the list
    // stays.
    if (merged.size() > m_allergens.size())
        m_allergens = merged;
    emit changed();
}

void ProductEditorForm::removeAllergen(const QString &allergen)
{
    // Takes out the first match; an unknown text changes nothing and signals nothing.
    const qsizetype i = m_allergens.indexOf(allergen);
    if (i < 0)
        return;
    m_allergens.removeAt(i);
    emit changed();
}

std::optional<QJsonObject> ProductEditorForm::requestBody() const
{
    // An unreadable price leaves no body at all, so saveNow tests it first and shows the error.
    const auto price = parsePriceMinor(m_price);
    if (!price)
        return std::nullopt;
    std::optional<QMap<QString, LocalizedText>> translations;
    const LocalizedText english{m_nameEn, m_descriptionEn};
    // Without the stored translations nothing is sent for them: a map built from nothing would
    // replace every other language.
    if (m_translations)
        translations = mergeEnglishTranslation(*m_translations, english);
    // Text still in the allergen field is sent too, without being moved into the list, as this
    // method is const.
    return productBody(m_categoryId, m_name.trimmed(), *price, m_description.trimmed(), parseAllergens(m_allergenField, m_allergens),
                       m_active, translations);
}

void ProductEditorForm::save()
{
    (void)saveNow();
}

QCoro::Task<bool> ProductEditorForm::saveNow()
{
    if (!m_container || busy())
        co_return false;
    commitAllergens();
    if (!parsePriceMinor(m_price)) {
        setErrorKey(u"errors.invalid_price"_s);
        co_return false;
    }
    // Set before the wait for the index, not left to submit(): a second save in that time stops at
    // busy() above.
    setBusy(true);
    clearError();
    QPointer<ProductEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    // Only for an existing product that start() could not find in the index. A new one has an
    // empty map and goes straight on.
    if (!m_translations && !isNew()) {
        const QString productId = m_id;
        auto indexTask = indexWithEntry(container, [productId](const CatalogIndex &i) { return i.productsById.contains(productId); });
        const std::optional<CatalogIndex> index = co_await std::move(indexTask);
        if (!self || !container)
            co_return false;
        if (index && index->productsById.contains(m_id)) {
            const ProductEntry entry = index->productsById.value(m_id);
            m_translations = entry.translations;
            // Typed English stays; untouched fields take the stored text, so that the request
            // repeats it.
            if (!m_englishTouched) {
                m_nameEn = englishTextsOf(entry).name;
                m_descriptionEn = englishTextsOf(entry).description;
            }
        }
        // Without the other languages the typed English cannot be sent without wiping them:
        // the sheet stays open with what was typed.
        if (!m_translations && (m_nameEn != m_nameEnAtStart || m_descriptionEn != m_descriptionEnAtStart)) {
            // Must be undone here, because submit() is not reached on this path.
            setBusy(false);
            setErrorKey(u"menu.translations_unavailable"_s);
            co_return false;
        }
    }
    // From here the values are copied out of the form before the write, since the form may be gone
    // or edited when the answer comes.
    const std::optional<QJsonObject> body = requestBody();
    const std::optional<QString> id = isNew() ? std::nullopt : std::optional<QString>(m_id);
    const QString categoryId = m_categoryId;
    const bool photoStep = photoStepNeeded();
    const std::optional<PickedPhoto> photo = m_picked;
    const QString storedImageUrl = m_storedImageUrl;
    QPointer<MenuAdminViewModel> menu = m_menu;
    auto *catalog = container->catalogServices();
    QPointer<MenuRepository> repository = catalog->menuRepository();
    // The ids known before the write let the settle check tell a created product from older ones
    // of the same name.
    QSet<QString> known;
    if (const auto &index = catalog->catalogIndex()->data())
        for (auto it = index->productsById.cbegin(); it != index->productsById.cend(); ++it)
            known.insert(it.key());
    // Trimmed as in requestBody, or a stored name would not match a typed one with blanks around
    // it.
    const Expected expected{m_name.trimmed(), m_active, categoryId, parsePriceMinor(m_price), m_description.trimmed(), {}};
    // Shared with the settle check, which leaves the id here; it may be the only source of a new
    // product's id.
    auto found = std::make_shared<QString>();
    auto write = repository->saveProduct(id, body.value_or(QJsonObject()));
    auto settle = [repository, id, expected, known, found]() -> QCoro::Task<Settled> {
        auto check = settleProductSave(repository, id, expected, known, found);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), u"common.saved"_s, std::move(settle));
    const Result<Product> saved = co_await std::move(submitted);
    // `self` is not required: once saved, the photo still has to follow without the form.
    if (!container)
        co_return false;
    // Not saved, or nobody can tell: the sheet stays with what was typed and says so.
    if (!saved.done())
        co_return false;
    // No value comes when the reply was lost and the settle check found the product; then its id
    // is in `found`.
    const QString savedId = saved.value ? saved.value->id() : *found;
    auto finish = finishSave(QPointer<CatalogEditorBase>(self.data()), container, menu, true, savedId, categoryId,
                             saved.message, photoStep, photo, storedImageUrl);
    co_return co_await std::move(finish);
}

void ProductEditorForm::deleteProduct()
{
    (void)deleteNow();
}

QCoro::Task<bool> ProductEditorForm::deleteNow()
{
    return removeNow(true);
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
    m_id = category.value(u"id"_s).toString();
    m_storedName = category.value(u"name"_s).toString();
    clearError();
    m_name = m_storedName;
    m_icon = category.value(u"icon"_s).toString();
    m_active = category.value(u"isActive"_s, true).toBool();
    m_storedImageUrl = category.value(u"imageUrl"_s).toString();
    // Only a default until the index entry gives the real station; requestBody does not send it
    // for an existing category unless the entry is known or the user chose one.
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
    // The first choice counts even when it names the shown station: it marks the station as
    // chosen, so that it is sent and not replaced by the index entry.
    if (next == m_station && m_stationChanged)
        return;
    m_station = next;
    m_stationChanged = true;
    emit changed();
}

QJsonObject CategoryEditorForm::requestBody() const
{
    // With neither the entry nor a choice, m_station is only the default of start() and would
    // overwrite the stored station.
    const std::optional<Station> station = m_translations || m_stationChanged ? std::optional<Station>(m_station) : std::nullopt;
    QMap<QString, LocalizedText> translations;
    if (m_translations) {
        // The stored English description stays; only the name is edited here.
        const QString description = m_translations->value(u"en"_s).description;
        translations = mergeEnglishTranslation(*m_translations, LocalizedText{m_nameEn, description});
    }
    QJsonObject body = categoryBody(m_name.trimmed(), m_icon, station, m_active, translations);
    // An empty map would say that there are no translations; without the key the request is silent
    // about them.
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
    if (!m_container || busy())
        co_return false;
    setBusy(true);
    clearError();
    QPointer<CategoryEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    // The same lookup as for a product, which here also brings the station.
    if (!m_translations && !isNew()) {
        const QString categoryId = m_id;
        auto indexTask = indexWithEntry(container, [categoryId](const CatalogIndex &i) { return i.categoriesById.contains(categoryId); });
        const std::optional<CatalogIndex> index = co_await std::move(indexTask);
        if (!self || !container)
            co_return false;
        if (index && index->categoriesById.contains(m_id)) {
            const CategoryEntry entry = index->categoriesById.value(m_id);
            m_translations = entry.translations;
            // A station chosen while the index was loading or missing wins over the stored one.
            if (!m_stationChanged)
                m_station = entry.station;
            if (!m_englishTouched)
                m_nameEn = englishTextsOf(entry);
        }
        if (!m_translations && m_nameEn != m_nameEnAtStart) {
            setBusy(false);
            setErrorKey(u"menu.translations_unavailable"_s);
            co_return false;
        }
    }
    const QJsonObject body = requestBody();
    const std::optional<QString> id = isNew() ? std::nullopt : std::optional<QString>(m_id);
    const bool photoStep = photoStepNeeded();
    const std::optional<PickedPhoto> photo = m_picked;
    const QString storedImageUrl = m_storedImageUrl;
    QPointer<MenuAdminViewModel> menu = m_menu;
    auto *catalog = container->catalogServices();
    QPointer<MenuRepository> repository = catalog->menuRepository();
    QSet<QString> known;
    if (const auto &index = catalog->catalogIndex()->data())
        for (auto it = index->categoriesById.cbegin(); it != index->categoriesById.cend(); ++it)
            known.insert(it.key());
    // Category id, price and description stay empty, since categoryMatches reads only name, active
    // and icon.
    const Expected expected{m_name.trimmed(), m_active, {}, std::nullopt, {}, m_icon};
    auto found = std::make_shared<QString>();
    auto write = repository->saveCategory(id, body);
    auto settle = [repository, id, expected, known, found]() -> QCoro::Task<Settled> {
        auto check = settleCategorySave(repository, id, expected, known, found);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), u"common.saved"_s, std::move(settle));
    const Result<Category> saved = co_await std::move(submitted);
    if (!container || !saved.done())
        co_return false;
    const QString savedId = saved.value ? saved.value->id() : *found;
    // The saved category is itself the one to reveal, so its id is passed twice.
    auto finish = finishSave(QPointer<CatalogEditorBase>(self.data()), container, menu, false, savedId, savedId,
                             saved.message, photoStep, photo, storedImageUrl);
    co_return co_await std::move(finish);
}

void CategoryEditorForm::deleteCategory()
{
    (void)deleteNow();
}

QCoro::Task<bool> CategoryEditorForm::deleteNow()
{
    return removeNow(false);
}

// ---- BranchPriceForm ----

BranchPriceForm::BranchPriceForm(QObject *parent)
    : BranchPriceForm(nullptr, parent)
{
}

BranchPriceForm::BranchPriceForm(AppContainer *container, QObject *parent)
    : FormBase(parent)
{
    attach(container);
}

void BranchPriceForm::start(const QVariantMap &product)
{
    m_productId = product.value(u"id"_s).toString();
    m_name = product.value(u"name"_s).toString();
    m_base = qint64(product.value(u"price"_s).toDouble());
    m_override.reset();
    if (product.value(u"hasOverride"_s).toBool())
        m_override = qint64(product.value(u"priceOverride"_s).toDouble());
    // An empty field means that the branch has no price of its own; a stored override of 0 is kept
    // apart from that and shown as a price.
    m_price = m_override ? formatPriceMinor(*m_override) : QString();
    clearError();
    emit changed();
}

void BranchPriceForm::save()
{
    (void)apply(EditorAction::save);
}

void BranchPriceForm::clear()
{
    (void)apply(EditorAction::remove);
}

QCoro::Task<bool> BranchPriceForm::apply(EditorAction action)
{
    // The branch comes from its own setter, not from start(), so both ids are tested before
    // anything is decided.
    if (!m_container || busy() || m_branchId.isEmpty() || m_productId.isEmpty())
        co_return false;
    const menurules::BranchPriceDecision decision = menurules::decideBranchPrice(action, m_price, m_base, m_override);
    if (decision.kind == menurules::BranchPriceDecision::invalid) {
        setErrorKey(u"errors.invalid_price"_s);
        co_return false;
    }
    // Nothing to change sends no request and ends as a success with an empty message.
    if (decision.kind == menurules::BranchPriceDecision::nothing) {
        emit finished(QString(), false);
        co_return true;
    }
    QPointer<BranchPriceForm> self(this);
    QPointer<AppContainer> container = m_container;
    const QString branchId = m_branchId;
    const QString productId = m_productId;
    const std::optional<qint64> price = decision.price;
    QPointer<CatalogRepository> catalog = container->catalogServices()->catalogRepository();
    auto write = container->catalogServices()->menuRepository()->setBranchPrice(branchId, productId, price);
    // Done when the branch shows this override. The comparison covers none too: with no price to
    // set, only a product without an override matches.
    auto settle = [catalog, branchId, productId, price]() -> QCoro::Task<Settled> {
        auto check = menusettle::branchProduct(catalog, branchId, productId,
                                                    [price](const Product &p) { return p.priceOverride() == price; });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), u"common.saved"_s, std::move(settle));
    const Result<Product> result = co_await std::move(submitted);
    if (!self || !container || !result.done())
        co_return false;
    // An override concerns one branch, so only its product list is invalidated, not the catalogue.
    container->catalogServices()->invalidateBranchProducts(branchId);
    emit finished(result.message, false);
    co_return true;
}

} // namespace pelvo
