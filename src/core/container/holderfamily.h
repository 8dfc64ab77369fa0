#pragma once

#include "container/family.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// A family as QML reaches it: keys are ids (a branch, a table) and holders are QObjects. The
// owner keeps it for as long as its holders may be wanted; pages take shares through HolderLease.
class HolderFamily : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Families are owned by the container and the feature services")

public:
    using QObject::QObject;

    virtual QObject *acquireObject(const QString &key) = 0;
    virtual void releaseObject(const QString &key) = 0;
    Q_INVOKABLE virtual int users(const QString &key) const = 0;
};

// The family of one holder type. C++ users take a Lease on family(); QML users a HolderLease.
template <typename Holder>
class KeyedFamily : public HolderFamily
{
public:
    using Factory = typename Family<QString, Holder>::Factory;

    // A holder the factory makes without a parent becomes the family's child, so QML never
    // takes it for its own.
    explicit KeyedFamily(Factory factory, QObject *parent = nullptr)
        : HolderFamily(parent)
        , m_family([this, factory = std::move(factory)](const QString &key) {
            Holder *holder = factory(key);
            if (holder && !holder->parent())
                holder->setParent(this);
            return holder;
        })
    {
    }

    Family<QString, Holder> &family() { return m_family; }
    Lease<QString, Holder> lease(const QString &key) { return Lease<QString, Holder>(&m_family, key); }

    QObject *acquireObject(const QString &key) override { return m_family.acquire(key); }
    void releaseObject(const QString &key) override { m_family.release(key); }
    int users(const QString &key) const override { return m_family.users(key); }

private:
    Family<QString, Holder> m_family;
};

// A page's share of one key's holder, for as long as the element lives:
//     HolderLease { id: lease; family: AppContainer.branchHolders; key: page.branchId }
//     ... lease.holder.name
// A new key takes the new holder before it lets the old one go; an empty key holds none.
class HolderLease : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(pelvo::HolderFamily *family READ family WRITE setFamily NOTIFY familyChanged)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QObject *holder READ holder NOTIFY holderChanged)

public:
    explicit HolderLease(QObject *parent = nullptr);
    ~HolderLease() override;

    HolderFamily *family() const { return m_family; }
    void setFamily(HolderFamily *family);
    QString key() const { return m_key; }
    void setKey(const QString &key);
    QObject *holder() const { return m_holder; }

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

signals:
    void familyChanged();
    void keyChanged();
    void holderChanged();

private:
    void rebind();
    void releaseHeld();

    QPointer<HolderFamily> m_family;
    QString m_key;
    // What is held now, by family and key, so a later change releases exactly that share.
    QPointer<HolderFamily> m_heldFamily;
    QString m_heldKey;
    QPointer<QObject> m_holder;
    bool m_complete = true;
};

} // namespace pelvo
