#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class StaffCredentialsPresenter;
class StaffListHolder;

// The staff screens' service, one per container: the window's credentials presenter and the
// shared staff list. QML reaches it as the StaffServices singleton of Pelvo.Staff.
class StaffServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::StaffCredentialsPresenter *presenter READ presenter CONSTANT)
    Q_PROPERTY(pelvo::StaffListHolder *staffList READ staffList CONSTANT)
    Q_MOC_INCLUDE("staffcredentials.h")
    Q_MOC_INCLUDE("providers/stafflistholder.h")

public:
    explicit StaffServices(AppContainer *container);

    static StaffServices *of(AppContainer *container);
    static StaffServices *create(QQmlEngine *engine, QJSEngine *);

    StaffCredentialsPresenter *presenter() const { return m_presenter; }
    StaffListHolder *staffList() const;

    // The colour of a role (pelvo::Role) for chips and avatars; the waiter's is handed in.
    Q_INVOKABLE QColor roleColor(int role, const QColor &textSecondary) const;

private:
    AppContainer *m_container;
    StaffCredentialsPresenter *m_presenter;
};

} // namespace pelvo
