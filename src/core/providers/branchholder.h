#pragma once

#include "records/floor.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

class BranchListHolder;

// One branch of the branch list, by id, for the pages that work inside one branch (their title,
// the paused state). It follows the list's loads and makes no request of its own; `found` is
// false while the list has no value or no longer holds the branch.
class BranchHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out by the container's branch family")
    Q_PROPERTY(QString branchId READ branchId CONSTANT)
    Q_PROPERTY(bool found READ found NOTIFY branchChanged)
    Q_PROPERTY(QString name READ name NOTIFY branchChanged)
    Q_PROPERTY(QString slug READ slug NOTIFY branchChanged)
    // "" when none.
    Q_PROPERTY(QString address READ address NOTIFY branchChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY branchChanged)

public:
    BranchHolder(BranchListHolder *list, QString branchId, QObject *parent = nullptr);

    QString branchId() const { return m_id; }
    const std::optional<ManagedBranch> &branch() const { return m_branch; }
    bool found() const { return m_branch.has_value(); }
    QString name() const { return m_branch ? m_branch->name() : QString(); }
    QString slug() const { return m_branch ? m_branch->slug() : QString(); }
    QString address() const { return m_branch ? m_branch->address().value_or(QString()) : QString(); }
    bool isActive() const { return m_branch && m_branch->isActive(); }

signals:
    void branchChanged();

private:
    void follow();

    QPointer<BranchListHolder> m_list;
    QString m_id;
    std::optional<ManagedBranch> m_branch;
};

} // namespace pelvo
