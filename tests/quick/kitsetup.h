/*
 * Gives QML tests a translator and an AppContainer whose preferences live in a temporary
 * directory, so a run leaves the user's own settings alone.
 */
#pragma once

#include "container/appcontainer.h"
#include "i18n/translator.h"

#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

// The container and the translator that the kit's QML needs, with private preferences.
struct KitEnvironment
{
    QTemporaryDir dir;
    std::unique_ptr<pelvo::Translator> translator = std::make_unique<pelvo::Translator>();
    // Declared last so that it is destroyed first, while the translator it points to still exists.
    std::unique_ptr<pelvo::AppContainer> container;

    KitEnvironment()
    {
        auto prefs = std::make_unique<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        // The translator gets the pointer before prefs is moved into the container, because after
        // the move it is null.
        translator->start(prefs.get(), QStringLiteral("en"));
        translator->setLanguage(QStringLiteral("en"));
        container = std::make_unique<pelvo::AppContainer>(pelvo::AppContainer::Options{}, std::move(prefs),
                                                          translator.get());
    }
    static void prepare(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};
