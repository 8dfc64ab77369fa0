#include "container/appcontainer.h"

#include "api/apiclient.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/kitchenstationnotifier.h"
#include "providers/muteflagnotifier.h"
#include "providers/selectedbranchnotifier.h"
#include "realtime/realtimeservice.h"
#include "store/securestore.h"
#include "pelvo/buildconfig.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSettings>

namespace pelvo {

namespace {
AppContainer *s_instance = nullptr;
}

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
    if (s_instance == this)
        s_instance = nullptr;
}

AppContainer *AppContainer::instance()
{
    return s_instance;
}

AppContainer *AppContainer::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(s_instance);
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}

AppContainer::Options AppContainer::defaultOptions()
{
    Options options;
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

SecureStore *AppContainer::secureStore()
{
    if (!m_secureStore)
        m_secureStore = new KeychainSecureStore(QStringLiteral("pelvo"), this);
    return m_secureStore;
}

void AppContainer::setSecureStore(SecureStore *store)
{
    Q_ASSERT(!m_apiClient);
    store->setParent(this);
    m_secureStore = store;
}

ApiClient *AppContainer::apiClient()
{
    if (!m_apiClient)
        m_apiClient = new ApiClient(m_options.apiBaseUrl, secureStore(), this);
    return m_apiClient;
}

RealtimeService *AppContainer::realtimeService()
{
    if (!m_realtime)
        m_realtime = new RealtimeService(apiClient(), this);
    return m_realtime;
}

BranchListHolder *AppContainer::branchList()
{
    if (!m_branchList)
        m_branchList = new BranchListHolder([api = apiClient()] { return listBranches(api); },
                                            [this] { return currentUser(); }, this);
    return m_branchList;
}

SelectedBranchNotifier *AppContainer::selectedBranch()
{
    if (!m_selectedBranch)
        m_selectedBranch = new SelectedBranchNotifier(branchList(), this);
    return m_selectedBranch;
}

MuteFlagNotifier *AppContainer::kitchenMute()
{
    if (!m_kitchenMute)
        m_kitchenMute = new MuteFlagNotifier(preferences(), QString::fromLatin1(MuteFlagNotifier::kKitchenKey), this);
    return m_kitchenMute;
}

MuteFlagNotifier *AppContainer::readyMute()
{
    if (!m_readyMute)
        m_readyMute = new MuteFlagNotifier(preferences(), QString::fromLatin1(MuteFlagNotifier::kReadyKey), this);
    return m_readyMute;
}

KitchenStationNotifier *AppContainer::kitchenStation()
{
    if (!m_kitchenStation)
        m_kitchenStation = new KitchenStationNotifier(preferences(), this);
    return m_kitchenStation;
}

void AppContainer::invalidateBranchProviders()
{
    branchList()->invalidate();
}

void AppContainer::bumpOverridesRevision()
{
    ++m_overridesRevision;
    emit overridesRevisionChanged();
}

} // namespace pelvo
