#include "startup/appstartup.h"

#include "i18n/textoverrides.h"
#include "api/localeenv.h"

#include "config/notices.h"
#include "config/remoteconfigholder.h"

#include "feedback/toastcontroller.h"
#include "glass/glassquality.h"
#include "i18n/translator.h"
#include "keepawake/keepawakeservice.h"
#include "platform/desktopsettings.h"
#include "platform/kitaccessibility.h"
#include "router/approuter.h"
#include "session/authcontroller.h"
#include "session/authnavigation.h"
#include "theme/theme.h"
#include "store/securestore.h"
#include "pelvo/buildconfig.h"

#include <QDBusConnection>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QThread>
#include <QLocale>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QSslConfiguration>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStartup, "pelvo.startup")

namespace pelvo {

namespace {
// Everything the root view and the sign-in pages import, with the plain controls style's own.
constexpr char kRootImports[] = "import QtQuick\nimport QtQuick.Templates\nimport QtQuick.Controls\n"
                                "import QtQuick.Controls.impl\nimport QtQuick.Controls.Basic\n"
                                "import QtQuick.Controls.Basic.impl\n"
                                "import Pelvo.Core\nimport Pelvo.Ui\nimport Pelvo.App\nimport Pelvo.Staff\nQtObject {}";
} // namespace

AppStartup::AppStartup(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

AppStartup::~AppStartup()
{
    for (const auto &thread : m_warmUps)
        thread->wait();
    // The toast controller is the application's and outlives this window: a later start in the
    // same process (the tests make many) begins without the last window's toast.
    if (ToastController *toasts = ToastController::existing())
        toasts->dismiss();
}

QThread *AppStartup::warmUp(std::function<void()> work)
{
    auto &thread = m_warmUps.emplace_back(QThread::create(std::move(work)));
    thread->start();
    return thread.get();
}

AppStartup::Options AppStartup::defaultOptions()
{
    return Options{AppContainer::defaultOptions(), environmentLocale(), {}};
}

QString AppStartup::environmentLocale()
{
    return pelvo::environmentLocale();
}

bool AppStartup::start()
{
    // Reading the system's font list takes tens of milliseconds and would otherwise happen on the
    // GUI thread when the first text is laid out; the database is guarded for use from threads.
    // The icon font is added there too, and the window is shown only after: adding a font once a
    // window has text makes it lay out all its text again at its next frame, on the render thread,
    // which then loads every font it shows a second time.
    m_fontWarmUp = warmUp([] {
        (void)QFontDatabase::families();
        Theme::registerIconFont();
    });
    // The window's making loads the OpenGL driver (and with it the shader compiler) to check it,
    // tens of milliseconds on the GUI thread; a context made here first loads it meanwhile. Waited
    // for before the window is made, so the two never set up the driver at once.
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL)
        m_glWarmUp = warmUp([] {
            QOpenGLContext context;
            (void)context.create();
        });
    // Connecting to the session bus is a blocking round trip (or a bus launch); the desktop
    // settings and the keep-awake service then find it ready.
    warmUp([] { (void)QDBusConnection::sessionBus().isConnected(); });
    // The first socket (the realtime one, right after a stored session is restored) would load the
    // TLS backend, initialise OpenSSL and look at the system's certificates on the GUI thread.
    warmUp([] { (void)QSslConfiguration::defaultConfiguration(); });
    // The stored session is read from the keyring now, on the keyring's thread, while the window
    // and the root view come up; the restore then finds it read.
    if (!m_options.makeSecureStore)
        KeychainSecureStore::prefetch(QStringLiteral("pelvo"),
                                      {QString::fromLatin1(SecureStore::kTenantSlug),
                                       QString::fromLatin1(SecureStore::kRefreshToken),
                                       QString::fromLatin1(SecureStore::kDeviceId)});

    // Texts first: the saved choice and the device locale.
    auto preferences = AppContainer::openPreferences(m_options.container.settingsFile);
    m_translator = std::make_unique<Translator>();
    QSettings *store = preferences.get();
    m_translator->setTableLoader([store, path = m_translator->assetPath()](const QString &language) {
        return textoverrides::loadTranslations(path, store, language);
    });
    m_translator->start(store, m_options.deviceLocale);

    // The kit draws its own controls; the plain style under it keeps the look the same on every
    // desktop and loads the least.
    // (Once per process: the style is fixed once the controls have loaded.)
    static const bool styled = [] {
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
            QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(styled);
    installKitAccessibility();
    // Text is drawn with the desktop's own hinted glyphs: crisp at the sizes a desktop uses and
    // cheaper to prepare than distance fields on the first frame.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    // Text without a family of its own (inside the controls) is in the kit's family too, so no
    // second family is loaded for it.
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("Inter")});
    QGuiApplication::setFont(font);

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent windowComponent(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/Main.qml")),
                                  QQmlComponent::PreferSynchronous);
    // Module plugins are set up on this thread, so the root view's modules are imported here
    // first; its own files then load on the engine's thread while the window comes up.
    QQmlComponent imports(m_engine.get());
    imports.setData(kRootImports, QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/imports.qml")));
    if (imports.isError())
        qCWarning(lcStartup) << "the root view's modules could not be imported:" << imports.errorString();
    m_rootComponent = new QQmlComponent(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/AppRoot.qml")),
                                        QQmlComponent::Asynchronous, m_engine.get());
    // The first pages' files compile on the loader thread while the window comes up, so no page
    // waits for them: the sign-in page, the shell, and the splash shown while a stored session is
    // refreshed.
    for (const char *page : {"auth/LoginScreen.qml", "shell/HomeShellPage.qml", "pages/SplashPage.qml"})
        new QQmlComponent(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/") + QLatin1String(page)),
                          QQmlComponent::Asynchronous, m_engine.get());

    // The container first: the window waits for the driver's warm-up, which this work overlaps.
    m_container = std::make_unique<AppContainer>(m_options.container, std::move(preferences), m_translator.get());
    if (m_options.makeSecureStore)
        m_container->setSecureStore(m_options.makeSecureStore());
    m_container->addService(new KeepAwakeService(KeepAwakeService::desktopBus()));
    DesktopSettings::instance()->watchPortal();
    connect(m_container.get(), &AppContainer::overridesRevisionChanged, m_translator.get(), &Translator::reload);
    followLanguage();
    connect(m_translator.get(), &Translator::revisionChanged, this, &AppStartup::followLanguage);
    startRemoteConfig();
    // The stored session is looked up while the window comes up; the router picks up the
    // outcome when it exists, and a quick answer skips the splash page.
    m_container->authController();

    // The configuration's network work waits for the root view; its cache is read now, so flags
    // and colours apply from the view's first frame on.
    m_container->remoteConfig()->restoreCache();

    // The window, hidden until it is set up.
    if (m_glWarmUp)
        m_glWarmUp->wait();
    m_windowObject.reset(qobject_cast<QQuickWindow *>(windowComponent.create()));
    m_window = m_windowObject.get();
    if (!m_window) {
        qCCritical(lcStartup) << "the main window could not be created:" << windowComponent.errorString();
        return false;
    }
    m_engine->setIncubationController(m_window->incubationController());
    setUpWindow();

    // The root view is built once its files have loaded and, while a stored session is being
    // refreshed, the window's first frame has been taken (or soon if the platform shows no frame).
    // The session starts once its router exists, so no change of state is missed.
    m_rootLoader = m_window->findChild<QObject *>(QStringLiteral("appRootLoader"));
    if (m_rootLoader)
        connect(m_rootLoader, SIGNAL(loaded()), this, SLOT(connectSession()));
    connect(m_rootComponent, &QQmlComponent::statusChanged, this, &AppStartup::buildRootView);
    auto frameTaken = [this] {
        m_firstFrameTaken = true;
        buildRootView();
    };
    connect(m_window, &QQuickWindow::afterSynchronizing, this, frameTaken,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(kFirstFrameWaitMs, this, frameTaken);
    // Queued after the session's restore, which has read the keyring by then (the read was
    // prefetched) and knows whether a stored session is being refreshed.
    QTimer::singleShot(0, this, &AppStartup::showWindowOrPage);
    return true;
}

void AppStartup::showWindowOrPage()
{
    // The window's first frame holds up the GUI thread until it is drawn. With no stored session
    // nothing is waited for, so the sign-in page is built first and that frame draws it. A session
    // being refreshed waits for the server: the window comes up meanwhile, and the root view after
    // its first frame.
    const AuthController *auth = m_container->authControllerIfMade();
    if (auth && auth->state().kind() == AuthState::Kind::signedOut) {
        m_showWithRootView = true;
        m_firstFrameTaken = true;
        // The root view shows the window once it is built (at once if its files failed), and
        // at the latest when a first frame would no longer be waited for.
        buildRootView();
        if (m_showWithRootView)
            QTimer::singleShot(kFirstFrameWaitMs, this, [this] {
                if (std::exchange(m_showWithRootView, false))
                    showAndFocusWindow();
            });
        return;
    }
    if (auth && auth->state().kind() == AuthState::Kind::restoring) {
        // A session being restored is one found in the keyring, which the server mostly takes:
        // the shell's first section compiles on the loader thread while the window comes up and
        // the refresh is under way, instead of on the GUI thread while the shell is made.
        for (const RouteDefinition &route : appRouteTable())
            if (route.parent == authroutes::home && route.initialChild) {
                new QQmlComponent(m_engine.get(), route.page, QQmlComponent::Asynchronous, m_engine.get());
                break;
            }
    }
    showAndFocusWindow();
}

void AppStartup::buildRootView()
{
    if (!m_firstFrameTaken || !m_rootLoader || !m_rootComponent || m_rootLoader->property("active").toBool())
        return;
    if (m_rootComponent->isError()) {
        qCCritical(lcStartup) << "the root view could not be loaded:" << m_rootComponent->errorString();
        if (std::exchange(m_showWithRootView, false))
            showAndFocusWindow();
        return;
    }
    if (!m_rootComponent->isReady())
        return;
    // Text laid out before the icon font is added would be laid out again (see start()).
    if (m_fontWarmUp)
        m_fontWarmUp->wait();
    m_container->remoteConfig()->start();
    m_rootLoader->setProperty("sourceComponent", QVariant::fromValue(m_rootComponent.data()));
    m_rootLoader->setProperty("active", true);
    if (std::exchange(m_showWithRootView, false))
        showAndFocusWindow();
}

void AppStartup::startRemoteConfig()
{
    // The gate reads the configuration through the notice center; it sees the first one too.
    RemoteConfigHolder *config = m_container->remoteConfig();
    auto *notices = m_container->addService(new NoticeCenter(m_container->preferences()));
    notices->setConfig(config->config());
    connect(config, &RemoteConfigHolder::configChanged, notices,
            [notices](const RemoteConfig &, const RemoteConfig &next) { notices->setConfig(next); });
    // The display section can pin the glass quality; the holder restarts only when that value changes.
    GlassQualityHolder *glass = GlassQualityHolder::of(m_container.get());
    auto applyDisplay = [glass](const RemoteConfig &c) {
        glass->setDisplaySection(c.settingsSection(QStringLiteral("display")).toVariantMap());
    };
    applyDisplay(config->config());
    connect(config, &RemoteConfigHolder::configChanged, glass,
            [applyDisplay](const RemoteConfig &, const RemoteConfig &next) { applyDisplay(next); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, config, [config](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            config->onApplicationActive();
    });
}

void AppStartup::setUpWindow()
{
    prepareWindow(m_window);
}

void AppStartup::prepareWindow(QQuickWindow *w)
{
    // The desktop matches the window to the installed entry by this name, for its icon and title.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELVO_APP_ID));
    w->create();
    Qt::WindowStates states = w->windowStates();
    if (states & Qt::WindowFullScreen)
        states &= ~Qt::WindowFullScreen;
    if (states & Qt::WindowMaximized)
        states &= ~Qt::WindowMaximized;
    if (states & Qt::WindowMinimized)
        states &= ~Qt::WindowMinimized;
    if (states != w->windowStates())
        w->setWindowStates(states);
    w->resize(kWidth, kHeight);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->setPosition(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
    w->setMinimumSize(QSize(kMinWidth, kMinHeight));
    w->setTitle(QStringLiteral("Pelvo"));
}

void AppStartup::showAndFocusWindow()
{
    if (!m_window)
        return;
    if (m_fontWarmUp)
        m_fontWarmUp->wait();
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void AppStartup::followLanguage()
{
    // Dates, numbers and amounts follow the chosen language.
    QLocale::setDefault(QLocale(m_translator->language()));
}

} // namespace pelvo
