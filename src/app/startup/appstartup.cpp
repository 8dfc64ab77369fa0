#include "startup/appstartup.h"

#include "i18n/textoverrides.h"
#include "api/localeenv.h"

#include "config/notices.h"
#include "config/remoteconfignotifier.h"

#include "i18n/translator.h"
#include "keepawake/keepawakeservice.h"
#include "platform/desktopsettings.h"

#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStartup, "pelvo.startup")

namespace pelvo {

AppStartup::AppStartup(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

AppStartup::~AppStartup() = default;

AppStartup::Options AppStartup::defaultOptions()
{
    return Options{AppContainer::defaultOptions(), environmentLocale()};
}

QString AppStartup::environmentLocale()
{
    return pelvo::environmentLocale();
}

bool AppStartup::start()
{
    // Texts first: the saved choice and the device locale.
    auto preferences = AppContainer::openPreferences(m_options.container.settingsFile);
    m_translator = std::make_unique<Translator>();
    QSettings *store = preferences.get();
    m_translator->setTableLoader([store, path = m_translator->assetPath()](const QString &language) {
        return textoverrides::loadTranslations(path, store, language);
    });
    m_translator->start(store, m_options.deviceLocale);

    // The window, hidden until it is set up.
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/Main.qml")));
    if (m_engine->rootObjects().isEmpty()) {
        qCCritical(lcStartup) << "the main window could not be created";
        return false;
    }
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return false;
    setUpWindow();
    QTimer::singleShot(0, this, &AppStartup::showAndFocusWindow);

    // The container, then the root view inside the window.
    m_container = std::make_unique<AppContainer>(m_options.container, std::move(preferences), m_translator.get());
    if (m_options.makeSecureStore)
        m_container->setSecureStore(m_options.makeSecureStore());
    m_container->addService(new KeepAwakeService(KeepAwakeService::desktopBus()));
    DesktopSettings::instance()->watchPortal();
    connect(m_container.get(), &AppContainer::overridesRevisionChanged, m_translator.get(), &Translator::reload);
    followLanguage();
    connect(m_translator.get(), &Translator::revisionChanged, this, &AppStartup::followLanguage);
    startRemoteConfig();

    // The root view is built once the window has shown its first frame (or soon, if the
    // platform never reports one).
    auto activate = [this, loader = QPointer<QObject>(m_window->findChild<QObject *>(QStringLiteral("appRootLoader")))] {
        if (!loader || loader->property("active").toBool())
            return;
        // The configuration's network work waits for the first frame too; its cache is read
        // before the root view is built, so flags and colours apply from its first frame.
        m_container->remoteConfig()->start();
        loader->setProperty("active", true);
    };
    connect(m_window, &QQuickWindow::frameSwapped, this, activate, Qt::SingleShotConnection);
    QTimer::singleShot(250, this, activate);
    // The session starts once its router exists, so no change of state is missed.
    if (auto *loader = m_window->findChild<QObject *>(QStringLiteral("appRootLoader")))
        connect(loader, SIGNAL(loaded()), this, SLOT(connectSession()));
    return true;
}

void AppStartup::startRemoteConfig()
{
    // The gate reads the configuration through the notice center; it sees the first one too.
    RemoteConfigNotifier *config = m_container->remoteConfig();
    auto *notices = m_container->addService(new NoticeCenter(m_container->preferences()));
    notices->setConfig(config->config());
    connect(config, &RemoteConfigNotifier::configChanged, notices,
            [notices](const RemoteConfig &, const RemoteConfig &next) { notices->setConfig(next); });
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
