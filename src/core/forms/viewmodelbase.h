#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;

// The start-up every view-model made in QML shares: once the element exists it is given the
// container of its engine (attach), and once its properties are set it starts (start). A
// view-model made in C++ is handed the container through attach itself.
class ViewModelBase : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("The base of the view-models")

public:
    explicit ViewModelBase(QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override;

    AppContainer *container() const;
    // Gives the container (QML does it before the properties are set); a second call is ignored.
    void attach(AppContainer *container);

signals:
    void changed();

protected:
    // Runs once the container is known.
    virtual void attached(AppContainer *container) { Q_UNUSED(container) }
    // Runs once QML has set the properties.
    virtual void start() {}

    QPointer<AppContainer> m_container;
};

} // namespace pelvo
