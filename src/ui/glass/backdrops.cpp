/*
 * Gives C++ callers and the QML engine one lazily made object, parented to the application.
 */
#include "glass/backdrops.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace pelvo {

Backdrops *Backdrops::instance()
{
    static QPointer<Backdrops> s_instance;
    if (!s_instance)
        s_instance = new Backdrops(QCoreApplication::instance());
    return s_instance;
}

Backdrops *Backdrops::create(QQmlEngine *, QJSEngine *)
{
    Backdrops *b = instance();
    // Keeps the engine from deleting the shared object.
    QJSEngine::setObjectOwnership(b, QJSEngine::CppOwnership);
    return b;
}

} // namespace pelvo
