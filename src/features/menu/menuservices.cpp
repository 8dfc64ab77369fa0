/*
 * Starts the menu's service object with the portal photo chooser and reaches it through the
 * container.
 */
#include "menuservices.h"

#include "container/appcontainer.h"

namespace pelvo {

MenuServices::MenuServices(AppContainer *container)
    : QObject(container)
    , m_chooser(&choosePhotoThroughPortal)
{
}

MenuServices *MenuServices::of(AppContainer *container)
{
    return container->ensureService<MenuServices>();
}

} // namespace pelvo
