#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "i18n/translator.h"
#include "records/session.h"

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;
class QSettings;

namespace pelvo {

class AccountRepository;
class ApiClient;
class AuthController;
class CompanyDeletionController;
class CompanyDeletionBannerViewModel;
class RemoteConfigHolder;
class BranchListHolder;
class BranchRepository;
class BranchHolder;
class HolderFamily;
template <typename Holder> class KeyedFamily;
class MuteFlagHolder;
class Navigator;
class RealtimeService;
class SecureStore;
class SelectedBranchHolder;
class SettingsRepository;
class TablesRepository;
class ReportsRepository;
class TablesHolder;
class FloorClock;
class AttentionThresholdProvider;
class BillServices;
class BusinessSettingsHolder;
class CatalogServices;
class StaffListHolder;
class StaffRepository;
class SecurityRepository;
class TotpEnabledHolder;

// The dependency container: created once at start, handed to QML as a singleton under C++
// ownership. It owns the app-wide singletons; higher layers add theirs with addService().
class AppContainer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::Translator *translator READ translator CONSTANT)
    Q_PROPERTY(int overridesRevision READ overridesRevision NOTIFY overridesRevisionChanged)
    Q_PROPERTY(QUrl apiBaseUrl READ apiBaseUrl CONSTANT)
    Q_PROPERTY(pelvo::RemoteConfigHolder *remoteConfig READ remoteConfig CONSTANT)
    Q_PROPERTY(pelvo::BranchListHolder *branchList READ branchList CONSTANT)
    Q_PROPERTY(pelvo::SelectedBranchHolder *selectedBranch READ selectedBranch CONSTANT)
    // One BranchHolder per branch id, for HolderLease.
    Q_PROPERTY(pelvo::HolderFamily *branchHolders READ branchHolderFamily CONSTANT)
    Q_PROPERTY(pelvo::CompanyDeletionBannerViewModel *companyDeletionBanner READ companyDeletionBanner CONSTANT)
    Q_PROPERTY(pelvo::MuteFlagHolder *readyMute READ readyMute CONSTANT)
    // One TablesHolder per branch id, for HolderLease.
    Q_PROPERTY(pelvo::HolderFamily *tablesHolders READ tablesHolderFamily CONSTANT)
    Q_PROPERTY(pelvo::FloorClock *floorClock READ floorClock CONSTANT)
    Q_PROPERTY(pelvo::AttentionThresholdProvider *attentionThreshold READ attentionThreshold CONSTANT)
    Q_PROPERTY(pelvo::TotpEnabledHolder *totpEnabled READ totpEnabled CONSTANT)
    Q_MOC_INCLUDE("providers/branchlistholder.h")
    Q_MOC_INCLUDE("providers/selectedbranchholder.h")
    Q_MOC_INCLUDE("container/holderfamily.h")
    Q_MOC_INCLUDE("providers/muteflagholder.h")
    Q_MOC_INCLUDE("session/companydeletion.h")
    Q_MOC_INCLUDE("providers/floorclock.h")
    Q_MOC_INCLUDE("providers/attentionthreshold.h")
    Q_MOC_INCLUDE("repositories/security/securityrepository.h")

public:
    struct Options {
        QUrl apiBaseUrl;
        // Empty: the user's INI file under the XDG config folder.
        QString settingsFile;
    };

    AppContainer(Options options, std::unique_ptr<QSettings> preferences, Translator *translator,
                 QObject *parent = nullptr);
    ~AppContainer() override;

    // The container an engine's QML reaches as its AppContainer singleton; view-models and
    // feature services take theirs from here.
    static AppContainer *of(QQmlEngine *engine);
    static AppContainer *create(QQmlEngine *, QJSEngine *);

    static Options defaultOptions();
    static std::unique_ptr<QSettings> openPreferences(const QString &settingsFile);

    Translator *translator() const { return m_translator; }
    QSettings *preferences() const { return m_preferences.get(); }
    QUrl apiBaseUrl() const { return m_options.apiBaseUrl; }
    const Options &options() const { return m_options; }

    // The signed-in user, or none; the session controller is its source.
    std::optional<AppUser> currentUser() const { return m_currentUser ? m_currentUser() : std::nullopt; }
    void setCurrentUserSource(std::function<std::optional<AppUser>()> source) { m_currentUser = std::move(source); }
    // The signed-in user's id, or none.
    std::optional<QString> currentUserId() const;
    // The source calls this whenever the signed-in user may have changed.
    void notifyCurrentUserChanged() { emit currentUserChanged(); }
    // A holder's access rule (StateHolder::setAccessRule): the signed-in user holds one of these.
    std::function<bool()> accessRule(QList<Permission> anyOf) const;
    // The secure store, the API client and the realtime channel, each made on first use.
    SecureStore *secureStore();
    // Tests hand in their own store before the first use; the container takes ownership.
    void setSecureStore(SecureStore *store);
    ApiClient *apiClient();
    RealtimeService *realtimeService();
    // The service's configuration for the run; wired to the client's maintenance answers and
    // the realtime "config.changed" event when it is made. start() it once the app runs.
    RemoteConfigHolder *remoteConfig();
    // The session controller; made on first use, when it also becomes the source of currentUser().
    AuthController *authController();
    // The same when it has been made, else null: looking does not start a session.
    AuthController *authControllerIfMade() const;
    AccountRepository *accountRepository();
    CompanyDeletionController *companyDeletionController();
    // The banner above the signed-in content while the company's deletion is scheduled.
    CompanyDeletionBannerViewModel *companyDeletionBanner();

    // The repositories of the core areas, each made on first use.
    BranchRepository *branchRepository();
    // The business settings: the bill screens and the settings screen share it.
    SettingsRepository *settingsRepository();
    TablesRepository *tablesRepository();
    ReportsRepository *reportsRepository();
    // The signed-in user's two-factor calls, and whether it is on: the security page and both
    // deletion pages read the status.
    SecurityRepository *securityRepository();
    TotpEnabledHolder *totpEnabled();

    // The small app holders, each made on first use. The branch list reads currentUser(); the
    // session controller calls branchList()->onUserChanged() when the user changes.
    BranchListHolder *branchList();
    SelectedBranchHolder *selectedBranch();
    // The selected branch's id, or none while no branch is chosen.
    std::optional<QString> selectedBranchId();
    // One branch of the list per id, shared by its users and gone when the last leaves.
    KeyedFamily<BranchHolder> *branchHolders();
    HolderFamily *branchHolderFamily();
    // The shell's ready toast and the profile's switch share it, so it stays here; each feature's
    // own flags and filters live in its service.
    MuteFlagHolder *readyMute();
    // The tables of one branch per id: the floor, the order and bill pages and the table
    // administration share one holder while any of them shows the branch.
    KeyedFamily<TablesHolder> *tablesHolders();
    HolderFamily *tablesHolderFamily();
    // The clock that table ages are shown against, and the age at which a table asks for
    // attention.
    FloorClock *floorClock();
    AttentionThresholdProvider *attentionThreshold();
    // What several features share, each made on first use: the bill repository and the bills per
    // table; the catalogue's repositories and holders; the business settings in force (the
    // defaults until a load succeeded, then the last good one); the staff calls and the staff list.
    BillServices *billServices();
    CatalogServices *catalogServices();
    BusinessSettingsHolder *businessSettings();
    StaffRepository *staffRepository();
    StaffListHolder *staffList();
    // How this engine's screens open pages; the router sets its handler.
    Navigator *navigator();
    // After a branch is created, changed or deleted: the compact and the administration list
    // are one load, so both come again.
    Q_INVOKABLE void invalidateBranchProviders();

    int overridesRevision() const { return m_overridesRevision; }
    // Raised after a complete new set of remote text overrides was stored.
    void bumpOverridesRevision();

    // Services of higher layers, one per type, owned by the container.
    template <typename T>
    T *service() const
    {
        return qobject_cast<T *>(m_services.value(T::staticMetaObject.className()).data());
    }
    // The feature's service, made from this container on first use.
    template <typename T>
    T *ensureService()
    {
        if (T *existing = service<T>())
            return existing;
        return addService(new T(this));
    }
    template <typename T>
    T *addService(T *service)
    {
        service->setParent(this);
        m_services.insert(T::staticMetaObject.className(), service);
        return service;
    }

signals:
    void overridesRevisionChanged();
    void currentUserChanged();

private:
    Options m_options;
    QPointer<Translator> m_translator;
    std::unique_ptr<QSettings> m_preferences;
    QHash<QByteArray, QPointer<QObject>> m_services;
    std::function<std::optional<AppUser>()> m_currentUser;
    int m_overridesRevision = 0;
    QPointer<SecureStore> m_secureStore;
    QPointer<ApiClient> m_apiClient;
    QPointer<RealtimeService> m_realtime;
    QPointer<RemoteConfigHolder> m_remoteConfig;
    QPointer<AuthController> m_auth;
    QPointer<AccountRepository> m_accountRepository;
    QPointer<CompanyDeletionController> m_companyDeletion;
    QPointer<CompanyDeletionBannerViewModel> m_companyDeletionBanner;
    QPointer<BranchRepository> m_branchRepository;
    QPointer<SettingsRepository> m_settingsRepository;
    QPointer<SecurityRepository> m_securityRepository;
    QPointer<TotpEnabledHolder> m_totpEnabled;
    QPointer<BranchListHolder> m_branchList;
    QPointer<SelectedBranchHolder> m_selectedBranch;
    QPointer<HolderFamily> m_branchHolders;
    QPointer<MuteFlagHolder> m_readyMute;
    QPointer<TablesRepository> m_tablesRepository;
    QPointer<ReportsRepository> m_reportsRepository;
    QPointer<HolderFamily> m_tablesHolders;
    QPointer<FloorClock> m_floorClock;
    QPointer<AttentionThresholdProvider> m_attentionThreshold;
    QPointer<BillServices> m_billServices;
    QPointer<CatalogServices> m_catalogServices;
    QPointer<BusinessSettingsHolder> m_businessSettings;
    QPointer<StaffRepository> m_staffRepository;
    QPointer<StaffListHolder> m_staffList;
    QPointer<Navigator> m_navigator;
};

} // namespace pelvo
