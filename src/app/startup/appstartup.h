#pragma once

#include "container/appcontainer.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <functional>
#include <memory>
#include <vector>

class QQmlApplicationEngine;
class QQmlComponent;
class QThread;


namespace pelvo {

class SecureStore;
class Translator;

// Brings the program up in a fixed order: texts, then the container, then the window and the
// root view. Tests run the same sequence in-process against the sandbox.
class AppStartup : public QObject
{
    Q_OBJECT

public:
    struct Options {
        AppContainer::Options container;
        // The operating system's locale name, such as "de_DE.UTF-8".
        QString deviceLocale;
        // Tests keep secrets in memory; the program uses the desktop's keychain.
        std::function<SecureStore *()> makeSecureStore;
    };

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 820;
    static constexpr int kMinWidth = 420;
    static constexpr int kMinHeight = 640;
    // Neither waits longer than this for the other: the root view for the window's first frame
    // while a stored session is refreshed, the window for the root view's files when signed out.
    static constexpr int kFirstFrameWaitMs = 250;

    explicit AppStartup(Options options, QObject *parent = nullptr);
    ~AppStartup() override;

    static Options defaultOptions();
    // The process locale from the environment, as the C library would pick it.
    static QString environmentLocale();

    bool start();

    // Brings a window out of full screen, maximised or minimised, sizes and centres it.
    static void prepareWindow(QQuickWindow *window);

    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    AppContainer *container() const { return m_container.get(); }

private slots:
    // The page stack follows the session state from here on.
    void connectSession();
    void buildRootView();

private:
    void setUpWindow();
    void showAndFocusWindow();
    void showWindowOrPage();
    void followLanguage();
    void startRemoteConfig();
    QThread *warmUp(std::function<void()> work);

    Options m_options;
    // Declared so that the engine goes first, then the container its bindings point at.
    std::unique_ptr<Translator> m_translator;
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Made by this class and destroyed before the engine.
    std::unique_ptr<QQuickWindow> m_windowObject;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_rootLoader;
    QPointer<QQmlComponent> m_rootComponent;
    bool m_firstFrameTaken = false;
    // The window shows with the root view, not before it.
    bool m_showWithRootView = false;
    // Slow platform look-ups run on their own threads during the start.
    std::vector<std::unique_ptr<QThread>> m_warmUps;
    QThread *m_fontWarmUp = nullptr;
    QThread *m_glWarmUp = nullptr;
};

} // namespace pelvo
