#pragma once

#include <QString>
#include <QUrl>

namespace pelvo {

// The guest-facing web link of one table. Every part is encoded by QUrl, so a slug or a code
// cannot change the host, the path or add a parameter.
[[nodiscard]] QString buildPublicWebLink(const QUrl &apiBaseUrl, const QString &branchSlug, const QString &tableCode,
                                         const QString &tenantSlug, const QString &localWebHost);
// With the build setting `localWebHost`.
[[nodiscard]] QString buildPublicWebLink(const QUrl &apiBaseUrl, const QString &branchSlug, const QString &tableCode,
                                         const QString &tenantSlug);

} // namespace pelvo
