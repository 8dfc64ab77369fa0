#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

class BranchListHolder;

// The branch the floor, kitchen, reports and history work on. It follows the branch list: the
// first branch until the user picks another, and the picked one for as long as a loaded list
// still holds it, so a reload or a retry never moves a waiter to another branch. Only when the
// picked branch is gone does it fall back to the list's first one. None while the list has no
// value (first load, failed) or is empty. A new user starts over at the first branch.
class SelectedBranchHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    // "" when no branch is selected.
    Q_PROPERTY(QString branchId READ branchIdText WRITE select NOTIFY branchIdChanged)
    Q_PROPERTY(bool hasBranch READ hasBranch NOTIFY branchIdChanged)

public:
    explicit SelectedBranchHolder(BranchListHolder *list, QObject *parent = nullptr);

    const std::optional<QString> &branchId() const { return m_current; }
    QString branchIdText() const { return m_current.value_or(QString()); }
    bool hasBranch() const { return m_current.has_value(); }

public slots:
    // The picker's choice; an id the list does not hold is ignored.
    void select(const QString &branchId);

signals:
    void branchIdChanged();

private:
    void follow();
    void publish(std::optional<QString> next);

    QPointer<BranchListHolder> m_list;
    // What the user picked, kept while the list is reloading or failed.
    std::optional<QString> m_chosen;
    std::optional<QString> m_current;
};

} // namespace pelvo
