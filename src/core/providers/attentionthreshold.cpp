/*
 * Keeps the attention threshold in step with the configuration: follow() reads it at construction
 * and on each configChanged, and signals only when the value differs. Without a configuration it
 * holds the default.
 */
#include "providers/attentionthreshold.h"

#include "config/remoteconfigholder.h"
#include "records/tablestate.h"

namespace pelvo {

AttentionThresholdProvider::AttentionThresholdProvider(RemoteConfigHolder *config, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_threshold(kDefaultAttentionThreshold)
{
    if (m_config)
        connect(m_config, &RemoteConfigHolder::configChanged, this, &AttentionThresholdProvider::follow);
    follow();
}

int AttentionThresholdProvider::minutes() const
{
    // Rounds down: a threshold of 90 seconds reads as 1 minute.
    return int(std::chrono::duration_cast<std::chrono::minutes>(m_threshold).count());
}

void AttentionThresholdProvider::follow()
{
    const auto next = m_config ? attentionThreshold(m_config->config().settingsSection(QStringLiteral("floor")))
                               : kDefaultAttentionThreshold;
    if (next == m_threshold)
        return;
    m_threshold = next;
    emit thresholdChanged();
}

} // namespace pelvo
