#pragma once

#include "api/apierror.h"
#include "container/appcontainer.h"
#include "providers/businesssettingsholder.h"
#include "rules/billrules.h"
#include "session/access.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace pelvo {


// What every part of the bill page reads besides the bill: the user's rights, the settings in
// force, the texts and the money format.
class BillContext
{
public:
    BillContext() = default;
    explicit BillContext(AppContainer *container);

    AppContainer *container() const { return m_container.data(); }
    BusinessSettingsHolder *settingsHolder() const { return m_settings.data(); }

    bool can(Permission permission) const;
    BusinessSettings settings() const;
    BillRules rules() const { return settings().bills(); }
    bool splitEnabled() const;
    bool mayDiscount() const { return can(Permission::billsDiscount) && rules().discountsEnabled(); }
    bool mayComp() const { return can(Permission::billsComp) && rules().compsEnabled(); }
    bool mayClose() const { return can(Permission::billsClose); }

    QString tr(const QString &key, const QVariantMap &args = {}) const;
    QString language() const;
    // See Translator::lineStart.
    QString lineStart() const;
    QString money(qint64 amount) const;
    QString methodLabel(const QString &method) const;
    QString errorText(const ApiError &error) const;

private:
    QPointer<AppContainer> m_container;
    QPointer<BusinessSettingsHolder> m_settings;
};

} // namespace pelvo
