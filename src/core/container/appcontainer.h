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
class ActivityActorFilter;
class ClockHolder;
class HistoryFilterNotifier;
class ReportFilterNotifier;
class ReviewFilterNotifier;
class ApiClient;
class AuthController;
class CompanyDeletionController;
class CompanyDeletionBannerModel;
class RealtimeService;
class SecureStore;
class RemoteConfigNotifier;
class BranchListHolder;
class KitchenStationNotifier;
class MuteFlagNotifier;
class RealtimeService;
class SecureStore;
class SelectedBranchNotifier;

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
    Q_PROPERTY(pelvo::RemoteConfigNotifier *remoteConfig READ remoteConfig CONSTANT)
    Q_PROPERTY(pelvo::BranchListHolder *branchList READ branchList CONSTANT)
    Q_PROPERTY(pelvo::SelectedBranchNotifier *selectedBranch READ selectedBranch CONSTANT)
    Q_PROPERTY(pelvo::MuteFlagNotifier *kitchenMute READ kitchenMute CONSTANT)
    Q_PROPERTY(pelvo::CompanyDeletionBannerModel *companyDeletionBanner READ companyDeletionBanner CONSTANT)
    Q_PROPERTY(pelvo::MuteFlagNotifier *readyMute READ readyMute CONSTANT)
    Q_PROPERTY(pelvo::KitchenStationNotifier *kitchenStation READ kitchenStation CONSTANT)
    Q_PROPERTY(pelvo::ReportFilterNotifier *reportFilter READ reportFilter CONSTANT)
    Q_PROPERTY(pelvo::HistoryFilterNotifier *historyFilter READ historyFilter CONSTANT)
    Q_PROPERTY(pelvo::ReviewFilterNotifier *reviewFilter READ reviewFilter CONSTANT)
    Q_PROPERTY(pelvo::ActivityActorFilter *activityActorFilter READ activityActorFilter CONSTANT)
    Q_PROPERTY(pelvo::ClockHolder *reportClock READ reportClock CONSTANT)
    Q_PROPERTY(pelvo::ClockHolder *historyClock READ historyClock CONSTANT)
    Q_MOC_INCLUDE("providers/branchlistholder.h")
    Q_MOC_INCLUDE("providers/selectedbranchnotifier.h")
    Q_MOC_INCLUDE("providers/muteflagnotifier.h")
    Q_MOC_INCLUDE("providers/kitchenstationnotifier.h")
    Q_MOC_INCLUDE("providers/reportfilternotifier.h")
    Q_MOC_INCLUDE("providers/historyfilternotifier.h")
    Q_MOC_INCLUDE("providers/reviewfilternotifier.h")
    Q_MOC_INCLUDE("providers/activityactorfilter.h")
    Q_MOC_INCLUDE("providers/clockholder.h")
    Q_MOC_INCLUDE("session/companydeletion.h")

public:
    struct Options {
        QUrl apiBaseUrl;
        // Empty: the user's INI file under the XDG config folder.
        QString settingsFile;
    };

    AppContainer(Options options, std::unique_ptr<QSettings> preferences, Translator *translator,
                 QObject *parent = nullptr);
    ~AppContainer() override;

    static AppContainer *instance();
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
    // The source calls this whenever the signed-in user may have changed.
    void notifyCurrentUserChanged() { emit currentUserChanged(); }
    // The secure store, the API client and the realtime channel, each made on first use.
    SecureStore *secureStore();
    // Tests hand in their own store before the first use; the container takes ownership.
    void setSecureStore(SecureStore *store);
    ApiClient *apiClient();
    RealtimeService *realtimeService();
    // The service's configuration for the run; wired to the client's maintenance answers and
    // the realtime "config.changed" event when it is made. start() it once the app runs.
    RemoteConfigNotifier *remoteConfig();
    // The session controller; made on first use, when it also becomes the source of currentUser().
    AuthController *authController();
    AccountRepository *accountRepository();
    CompanyDeletionController *companyDeletionController();
    // The banner above the signed-in content while the company's deletion is scheduled.
    CompanyDeletionBannerModel *companyDeletionBanner();

    // The small app holders, each made on first use. The branch list reads currentUser(); the
    // session controller calls branchList()->onUserChanged() when the user changes.
    BranchListHolder *branchList();
    SelectedBranchNotifier *selectedBranch();
    MuteFlagNotifier *kitchenMute();
    MuteFlagNotifier *readyMute();
    KitchenStationNotifier *kitchenStation();
    // The filters of the reports, history, reviews and activity screens: one each for the app,
    // in memory only, so a restart begins with their defaults.
    ReportFilterNotifier *reportFilter();
    HistoryFilterNotifier *historyFilter();
    ReviewFilterNotifier *reviewFilter();
    ActivityActorFilter *activityActorFilter();
    // Where the reports and the history read the present time; tests pin it here.
    ClockHolder *reportClock();
    ClockHolder *historyClock();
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
    template <typename Receiver>
    void followLanguage(Receiver *receiver);

    Options m_options;
    QPointer<Translator> m_translator;
    std::unique_ptr<QSettings> m_preferences;
    QHash<QByteArray, QPointer<QObject>> m_services;
    std::function<std::optional<AppUser>()> m_currentUser;
    int m_overridesRevision = 0;
    QPointer<SecureStore> m_secureStore;
    QPointer<ApiClient> m_apiClient;
    QPointer<RealtimeService> m_realtime;
    QPointer<RemoteConfigNotifier> m_remoteConfig;
    QPointer<AuthController> m_auth;
    QPointer<AccountRepository> m_accountRepository;
    QPointer<CompanyDeletionController> m_companyDeletion;
    QPointer<CompanyDeletionBannerModel> m_companyDeletionBanner;
    QPointer<BranchListHolder> m_branchList;
    QPointer<SelectedBranchNotifier> m_selectedBranch;
    QPointer<MuteFlagNotifier> m_kitchenMute;
    QPointer<MuteFlagNotifier> m_readyMute;
    QPointer<KitchenStationNotifier> m_kitchenStation;
    QPointer<ReportFilterNotifier> m_reportFilter;
    QPointer<HistoryFilterNotifier> m_historyFilter;
    QPointer<ReviewFilterNotifier> m_reviewFilter;
    QPointer<ActivityActorFilter> m_activityActorFilter;
    QPointer<ClockHolder> m_reportClock;
    QPointer<ClockHolder> m_historyClock;
};

} // namespace pelvo
