/*
 * Builds the application's shared services, repositories and holders on first request and keeps
 * each one for later calls. An accessor asks other accessors for what its object needs, so one
 * call can create a whole chain: the auth controller brings the API client, the secure store and
 * the realtime service with it. Some accessors also wire their object up, for example to
 * currentUserChanged or to realtime events, and that wiring exists only once the accessor has been
 * called. Loaders given to holders reach their repository through a QPointer and answer with an
 * error when it is gone. C++ code and QML share the one container through of() and create().
 */
#include "container/appcontainer.h"
#include "repositories/security/securityrepository.h"

#include "api/apiclient.h"
#include "i18n/translator.h"
#include "container/holderfamily.h"
#include "providers/attentionthreshold.h"
#include "providers/billservices.h"
#include "providers/businesssettingsholder.h"
#include "providers/catalogservices.h"
#include "providers/stafflistholder.h"
#include "repositories/staff/staffrepository.h"
#include "providers/branchholder.h"
#include "providers/floorclock.h"
#include "providers/tablesholder.h"
#include "navigation/navigator.h"
#include "repositories/reports/reportsrepository.h"
#include "repositories/tables/tablesrepository.h"
#include "providers/branchlistholder.h"
#include "providers/muteflagholder.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/branches/branchrepository.h"
#include "repositories/settings/settingsrepository.h"
#include "session/access.h"
#include "session/accountrepository.h"
#include "session/authcontroller.h"
#include "session/companydeletion.h"
#include "store/securestore.h"
#include "pelvo/buildconfig.h"
#include "api/apiclient.h"
#include "api/apiresult.h"
#include "config/remoteconfigholder.h"
#include "i18n/textoverrides.h"
#include "realtime/realtimeservice.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSettings>

namespace pelvo {

namespace {
// The container of() falls back to and create() hands to QML. The constructor sets it and the
// destructor clears it; it is null outside that span.
AppContainer *s_instance = nullptr;
}

// The settings file name is read from m_options because options has been moved from by then, so
// m_options must stay declared before m_preferences. A preferences object passed in wins over the
// file name.
AppContainer::AppContainer(Options options, std::unique_ptr<QSettings> preferences, Translator *translator,
                           QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_translator(translator)
    , m_preferences(preferences ? std::move(preferences) : openPreferences(m_options.settingsFile))
{
    Q_ASSERT(!s_instance);
    s_instance = this;
}

AppContainer::~AppContainer()
{
    // Cleared only by the container it points to, so destroying another one would not take the
    // current one away.
    if (s_instance == this)
        s_instance = nullptr;
}

AppContainer *AppContainer::of(QQmlEngine *engine)
{
    if (engine) {
        // Looked up once per process, on the first call with an engine. The QML type has to be
        // registered by then: a negative id is kept, and later calls go straight to s_instance.
        static const int typeId = qmlTypeId("Pelvo.Core", 1, 0, "AppContainer");
        if (typeId >= 0)
            if (auto *container = engine->singletonInstance<AppContainer *>(typeId))
                return container;
    }
    return s_instance;
}

AppContainer *AppContainer::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(s_instance);
    // The container belongs to C++ code. Without this the engine would treat the singleton it got
    // from the factory as its own and could delete it.
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}

AppContainer::Options AppContainer::defaultOptions()
{
    Options options;
    // A variable that is set but empty counts as not set, and the built-in address is used.
    const QByteArray overridden = qgetenv("PELVO_API_BASE_URL");
    options.apiBaseUrl = QUrl(overridden.isEmpty() ? QStringLiteral(PELVO_API_BASE_URL) : QString::fromUtf8(overridden));
    return options;
}

std::unique_ptr<QSettings> AppContainer::openPreferences(const QString &settingsFile)
{
    if (settingsFile.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("pelvo"), QStringLiteral("pelvo"));
    return std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
}

// The rule looks the user up at each call, so one made before sign-in follows later sign-ins and
// sign-outs. It answers false once the container is gone.
std::function<bool()> AppContainer::accessRule(QList<Permission> anyOf) const
{
    return [self = QPointer<const AppContainer>(this), anyOf] {
        return self && hasAnyPermission(self->currentUser(), anyOf);
    };
}

SecureStore *AppContainer::secureStore()
{
    if (!m_secureStore)
        m_secureStore = new KeychainSecureStore(QStringLiteral("pelvo"), this);
    return m_secureStore;
}

// Must come before the first apiClient() call, directly or through another accessor, because the
// client receives its store when it is constructed. The container becomes the parent of the store
// and so deletes it.
void AppContainer::setSecureStore(SecureStore *store)
{
    Q_ASSERT(!m_apiClient);
    store->setParent(this);
    m_secureStore = store;
}

ApiClient *AppContainer::apiClient()
{
    if (!m_apiClient) {
        m_apiClient = new ApiClient(m_options.apiBaseUrl, secureStore(), this);
    }
    return m_apiClient;
}

RealtimeService *AppContainer::realtimeService()
{
    if (!m_realtime)
        m_realtime = new RealtimeService(apiClient(), this);
    return m_realtime;
}

// Creates the holder and connects its triggers, but does not start it: the caller still has to
// call start(), or restoreCache() and a refresh. Until the first call here, maintenance answers
// and realtime events do not reach any configuration holder.
RemoteConfigHolder *AppContainer::remoteConfig()
{
    if (m_remoteConfig)
        return m_remoteConfig;
    ApiClient *client = apiClient();
    auto get = [client = QPointer<ApiClient>(client)](QString path, QUrlQuery query) -> QCoro::Task<std::optional<QJsonObject>> {
        if (!client)
            co_return std::nullopt;
        // Copied to a local before the first suspension, so the coroutine does not need the
        // lambda's own captures after it resumes.
        ApiClient *c = client;
        // The call and its task are named first: g++ 12 frees a temporary lambda's captures twice
        // when it is built inside a co_await expression.
        auto call = [c, path, query] { return c->getJson(path, query); };
        auto task = runApiCall(std::move(call));
        const ApiResult<QJsonObject> result = co_await std::move(task);
        // The kind of error is dropped here: the holder learns only that there is no reply and
        // keeps its present configuration.
        co_return result.isOk() ? std::optional<QJsonObject>(result.value()) : std::nullopt;
    };
    QPointer<AppContainer> self(this);
    auto sync = [get, self](int version) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        // Run by the text sync to announce new texts through the revision number. It holds its own
        // guarded pointer because the download may outlast the container.
        std::function<void()> stored = [self] {
            if (self)
                self->bumpOverridesRevision();
        };
        // A copy, so that the captured get stays usable for the next sync when this one is moved
        // away.
        auto fetch = get;
        co_return co_await textoverrides::syncTextOverrides(std::move(fetch), self->preferences(), version, std::move(stored));
    };
    m_remoteConfig = new RemoteConfigHolder(preferences(), get, sync, this);
    // Maintenance answers come in through the client's callback and carry the request path, which
    // lets the holder ignore its own configuration request.
    client->setOnMaintenance([notifier = m_remoteConfig](const QString &path) {
        if (notifier)
            notifier->onMaintenanceAnswer(path);
    });
    // The holder is the context object, so the connection ends with it and the lambda is not
    // called afterwards.
    connect(realtimeService(), &RealtimeService::eventReceived, m_remoteConfig,
            [notifier = m_remoteConfig](const RealtimeEvent &event) { notifier->onRealtimeEvent(event.type); });
    return m_remoteConfig;
}

AuthController *AppContainer::authController()
{
    if (!m_auth) {
        m_auth = new AuthController(apiClient(), secureStore(), realtimeService(), this);
        QPointer<AuthController> auth = m_auth;
        // From here on currentUser() is answered by this controller, and gives no user once it is
        // gone. State changes are passed on below, so holders listening to currentUserChanged
        // learn about sign-in and sign-out.
        setCurrentUserSource([auth]() -> std::optional<AppUser> { return auth ? auth->currentUser() : std::nullopt; });
        connect(m_auth, &AuthController::stateChanged, this, &AppContainer::notifyCurrentUserChanged);
    }
    return m_auth;
}

// Does not create the controller, so the result may be null. It suits callers that must not bring
// up the client, the store and the realtime service just by asking.
AuthController *AppContainer::authControllerIfMade() const
{
    return m_auth;
}

AccountRepository *AppContainer::accountRepository()
{
    if (!m_accountRepository)
        m_accountRepository = new AccountRepository(apiClient(), this);
    return m_accountRepository;
}

// The banner and the deletion controller are given the same AuthController, whichever of the two
// accessors runs first.
CompanyDeletionBannerViewModel *AppContainer::companyDeletionBanner()
{
    if (!m_companyDeletionBanner)
        m_companyDeletionBanner = new CompanyDeletionBannerViewModel(companyDeletionController(), authController(), m_translator, this);
    return m_companyDeletionBanner;
}

CompanyDeletionController *AppContainer::companyDeletionController()
{
    if (!m_companyDeletion)
        m_companyDeletion = new CompanyDeletionController(accountRepository(), authController(), this);
    return m_companyDeletion;
}

BranchRepository *AppContainer::branchRepository()
{
    if (!m_branchRepository)
        m_branchRepository = new BranchRepository(apiClient(), this);
    return m_branchRepository;
}

SecurityRepository *AppContainer::securityRepository()
{
    if (!m_securityRepository)
        m_securityRepository = new SecurityRepository(apiClient(), this);
    return m_securityRepository;
}

TotpEnabledHolder *AppContainer::totpEnabled()
{
    if (!m_totpEnabled) {
        m_totpEnabled = new TotpEnabledHolder(
            [repository = QPointer<SecurityRepository>(securityRepository())]() -> QCoro::Task<ApiResult<bool>> {
                // The holder may ask for a load after the repository is gone; it then gets an
                // ordinary error result instead of a call on a dead object.
                if (!repository)
                    co_return ApiResult<bool>::err(ApiError::networkError(QStringLiteral("cancel")));
                auto task = repository->totpEnabled();
                co_return co_await std::move(task);
            },
            [this] { return currentUser(); }, this);
        m_totpEnabled->setTranslator(m_translator);
        // The holder reads the user through the function above and is told here when to read it
        // again.
        connect(this, &AppContainer::currentUserChanged, m_totpEnabled, &TotpEnabledHolder::onUserChanged);
    }
    return m_totpEnabled;
}

SettingsRepository *AppContainer::settingsRepository()
{
    if (!m_settingsRepository)
        m_settingsRepository = new SettingsRepository(apiClient(), this);
    return m_settingsRepository;
}

BranchListHolder *AppContainer::branchList()
{
    if (!m_branchList) {
        m_branchList = new BranchListHolder([repository = QPointer<BranchRepository>(branchRepository())]() -> QCoro::Task<ApiResult<QList<ManagedBranch>>> {
                                                if (!repository)
                                                    co_return ApiResult<QList<ManagedBranch>>::err(ApiError::networkError(QStringLiteral("cancel")));
                                                auto task = repository->list();
                                                co_return co_await std::move(task);
                                            },
                                            [this] { return currentUser(); }, this);
        m_branchList->setTranslator(m_translator);
        connect(this, &AppContainer::currentUserChanged, m_branchList, &BranchListHolder::onUserChanged);
    }
    return m_branchList;
}

// Built on the shared branch list, so the selection and the list view work from the same data.
SelectedBranchHolder *AppContainer::selectedBranch()
{
    if (!m_selectedBranch)
        m_selectedBranch = new SelectedBranchHolder(branchList(), this);
    return m_selectedBranch;
}

// The empty text stands for no selection and becomes nullopt. Asking creates the selected-branch
// holder, the branch list and its repository if they do not exist yet.
std::optional<QString> AppContainer::selectedBranchId()
{
    const QString id = selectedBranch()->branchIdText();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

std::optional<QString> AppContainer::currentUserId() const
{
    const std::optional<AppUser> user = currentUser();
    return user ? std::optional<QString>(user->id()) : std::nullopt;
}

// One BranchHolder per branch id, made by the function below; they all read from the one shared
// branch list.
KeyedFamily<BranchHolder> *AppContainer::branchHolders()
{
    if (!m_branchHolders)
        m_branchHolders = new KeyedFamily<BranchHolder>(
            [this](const QString &id) { return new BranchHolder(branchList(), id); }, this);
    // The member holds a less specific type, but it is filled just above with exactly this family,
    // so the static cast is valid.
    return static_cast<KeyedFamily<BranchHolder> *>(m_branchHolders.data());
}

HolderFamily *AppContainer::branchHolderFamily()
{
    return branchHolders();
}

MuteFlagHolder *AppContainer::readyMute()
{
    if (!m_readyMute)
        m_readyMute = new MuteFlagHolder(preferences(), QString::fromLatin1(MuteFlagHolder::kReadyKey), this);
    return m_readyMute;
}

TablesRepository *AppContainer::tablesRepository()
{
    if (!m_tablesRepository)
        m_tablesRepository = new TablesRepository(apiClient(), this);
    return m_tablesRepository;
}

ReportsRepository *AppContainer::reportsRepository()
{
    if (!m_reportsRepository)
        m_reportsRepository = new ReportsRepository(apiClient(), this);
    return m_reportsRepository;
}

// Each branch id gets its own TablesHolder with its own loader, while the repository and the
// realtime service are shared among them.
KeyedFamily<TablesHolder> *AppContainer::tablesHolders()
{
    if (!m_tablesHolders) {
        m_tablesHolders = new KeyedFamily<TablesHolder>(
            [this](const QString &branchId) {
                QPointer<TablesRepository> repository = tablesRepository();
                auto loader = [repository](const QString &id) -> QCoro::Task<ApiResult<QList<TableInfo>>> {
                    if (!repository)
                        co_return ApiResult<QList<TableInfo>>::err(ApiError::networkError(QStringLiteral("cancel")));
                    auto task = repository->listTables(id);
                    co_return co_await std::move(task);
                };
                auto *holder = new TablesHolder(branchId, std::move(loader), realtimeService());
                holder->setTranslator(m_translator);
                const auto user = currentUser();
                // Set by hand at creation, because currentUserChanged reports only later changes.
                // With nobody signed in the id is an empty string.
                holder->setUserId(user ? user->id() : QString());
                // The holder is the context object, so deleting it also ends the connection and
                // the raw pointer in the lambda is not used after that.
                connect(this, &AppContainer::currentUserChanged, holder, [this, holder] {
                    const auto now = currentUser();
                    holder->setUserId(now ? now->id() : QString());
                });
                return holder;
            },
            this);
    }
    return static_cast<KeyedFamily<TablesHolder> *>(m_tablesHolders.data());
}

HolderFamily *AppContainer::tablesHolderFamily()
{
    return tablesHolders();
}

FloorClock *AppContainer::floorClock()
{
    if (!m_floorClock)
        m_floorClock = new FloorClock(this);
    return m_floorClock;
}

// The first call also creates the remote configuration holder and connects its triggers.
AttentionThresholdProvider *AppContainer::attentionThreshold()
{
    if (!m_attentionThreshold)
        m_attentionThreshold = new AttentionThresholdProvider(remoteConfig(), this);
    return m_attentionThreshold;
}

// The member is filled only after the constructor returns. A constructor that called
// billServices() again would find it still null and start a second construction; the same holds
// for the other accessors of this pattern.
BillServices *AppContainer::billServices()
{
    if (!m_billServices)
        m_billServices = new BillServices(this);
    return m_billServices;
}

CatalogServices *AppContainer::catalogServices()
{
    if (!m_catalogServices)
        m_catalogServices = new CatalogServices(this);
    return m_catalogServices;
}

BusinessSettingsHolder *AppContainer::businessSettings()
{
    if (!m_businessSettings)
        m_businessSettings = new BusinessSettingsHolder(this);
    return m_businessSettings;
}

StaffRepository *AppContainer::staffRepository()
{
    if (!m_staffRepository)
        m_staffRepository = new StaffRepository(apiClient(), this);
    return m_staffRepository;
}

StaffListHolder *AppContainer::staffList()
{
    if (!m_staffList)
        m_staffList = new StaffListHolder(this);
    return m_staffList;
}

Navigator *AppContainer::navigator()
{
    if (!m_navigator)
        m_navigator = new Navigator(this);
    return m_navigator;
}

// Only the list is invalidated: the selected-branch holder and the per-branch holders were built
// on that same list. If no list exists yet, this creates one.
void AppContainer::invalidateBranchProviders()
{
    branchList()->invalidate();
}

void AppContainer::bumpOverridesRevision()
{
    // Raised before the signal, so a slot or binding that reads the revision sees the new number.
    ++m_overridesRevision;
    emit overridesRevisionChanged();
}

} // namespace pelvo
