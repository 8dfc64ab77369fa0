#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

// Whose actions the activity log lists: one person, or everyone (none). One for the app, kept in
// memory only; the staff detail sets it before it opens the log.
class ActivityActorFilter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")
    // "" for everyone; writing "" clears it.
    Q_PROPERTY(QString actorId READ actorIdText WRITE setActorIdText NOTIFY actorIdChanged)
    Q_PROPERTY(bool hasActor READ hasActor NOTIFY actorIdChanged)

public:
    explicit ActivityActorFilter(QObject *parent = nullptr);

    const std::optional<QString> &actorId() const { return m_actorId; }
    QString actorIdText() const { return m_actorId.value_or(QString()); }
    bool hasActor() const { return m_actorId.has_value(); }

    void setActorId(std::optional<QString> actorId);
    void setActorIdText(const QString &actorId);

public slots:
    void clear() { setActorId(std::nullopt); }

signals:
    void actorIdChanged();

private:
    std::optional<QString> m_actorId;
};

} // namespace pelvo
