/*
 * Answers the bill page's questions about rights, settings, texts and money by asking the app's
 * container, which it holds weakly and doesn't own. The methods that look something up check first
 * that their source still exists and otherwise fall back to a refusal, default settings or a plain
 * text.
 */
#include "billcontext.h"

#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "format/money.h"
#include "i18n/translator.h"
#include "providers/businesssettingsholder.h"

namespace pelvo {

using namespace Qt::StringLiterals;

BillContext::BillContext(AppContainer *container)
    : m_container(container)
    , m_settings(container ? container->businessSettings() : nullptr)
{
}

bool BillContext::can(Permission permission) const
{
    return m_container && hasPermission(m_container->currentUser(), permission);
}

BusinessSettings BillContext::settings() const
{
    return m_settings ? m_settings->settings() : BusinessSettings();
}

bool BillContext::splitEnabled() const
{
    return m_container && m_container->remoteConfig()->config().featureEnabled(Feature::splitPayment);
}

QString BillContext::tr(const QString &key, const QVariantMap &args) const
{
    // Without a container the key itself is returned, so a missing translator shows up as a
    // readable key.
    return m_container ? m_container->translator()->t(key, args) : key;
}

QString BillContext::language() const
{
    return m_container ? m_container->translator()->language() : QString();
}

QString BillContext::lineStart() const
{
    return m_container ? m_container->translator()->lineStart() : QString();
}

QString BillContext::money(qint64 amount) const { return formatMoney(m_container, amount); }

// The method's name is the last part of the text key: "cash" would look up "bill.cash".
QString BillContext::methodLabel(const QString &method) const { return tr(u"bill."_s + method); }

QString BillContext::errorText(const ApiError &error) const
{
    return m_container ? pelvo::errorMessage(error, *m_container->translator()) : QString();
}

} // namespace pelvo
