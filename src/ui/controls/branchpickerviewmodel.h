#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;

// The branch picker of the floor's and the table administration's headers: shown from two branches up, labelled with the selected
// branch's name, offering every branch of the list.
class BranchPickerViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    // [{value, label}] for the option sheet.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)

public:
    explicit BranchPickerViewModel(QObject *parent = nullptr);
    BranchPickerViewModel(AppContainer *container, QObject *parent);

    void classBegin() override {}
    void componentComplete() override;

    bool shown() const;
    QString label() const;
    QString selectedId() const;
    QVariantList options() const;

    // The sheet's answer: true when it selected another branch.
    Q_INVOKABLE bool choose(const QVariant &value);

signals:
    void changed();

private:
    void attach(AppContainer *container);

    QPointer<AppContainer> m_container;
};

} // namespace pelvo
