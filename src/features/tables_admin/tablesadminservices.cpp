/*
 * Sets up the service with saveToDesktopFolder as its first sink, makes the container its parent
 * and finds it through ensureService.
 */
#include "tablesadminservices.h"

#include "container/appcontainer.h"

namespace pelvo {

TablesAdminServices::TablesAdminServices(AppContainer *container)
    : QObject(container)
    , m_sink(&saveToDesktopFolder)
{
}

TablesAdminServices *TablesAdminServices::of(AppContainer *container)
{
    return container->ensureService<TablesAdminServices>();
}

} // namespace pelvo
