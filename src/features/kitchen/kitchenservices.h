#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQmlEngine;

namespace pelvo {

class AppContainer;
class HolderFamily;
class KitchenRepository;
class KitchenStationHolder;
class KitchenTicketsHolder;
class MuteFlagHolder;
template <typename Holder> class KeyedFamily;

// The kitchen display's holders, one set per container: made from the container's core services on first
// use and owned by it. QML reaches them as the KitchenServices singleton of Pelvo.Kitchen.
class KitchenServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::KitchenStationHolder *station READ station CONSTANT)
    Q_PROPERTY(pelvo::MuteFlagHolder *mute READ mute CONSTANT)
    Q_MOC_INCLUDE("kitchenstationholder.h")
    Q_MOC_INCLUDE("providers/muteflagholder.h")

public:
    explicit KitchenServices(AppContainer *container);
    ~KitchenServices() override;

    // The container's one, made on first use.
    static KitchenServices *of(AppContainer *container);
    static KitchenServices *create(QQmlEngine *engine, QJSEngine *);

    // The station filter, kept under "kitchen.station".
    KitchenStationHolder *station() const { return m_station; }
    // The kitchen display's sound switch, kept under "kitchen.muted".
    MuteFlagHolder *mute() const { return m_mute; }
    KitchenRepository *repository() const { return m_repository; }
    // One board per branch id, shared by its users; "" is the board of no branch (empty).
    KeyedFamily<KitchenTicketsHolder> *tickets() const { return m_tickets; }

    // The new-order chime; without an audio device, or without the sound, it stays silent.
    void playKitchenChime();
    // The engine the chime is made in when it first sounds; the board showing the tickets hands over its own.
    void setChimeEngine(QQmlEngine *engine);

signals:
    // Each new-order chime asked for, sounded or not.
    void chimed();

private:
    KitchenStationHolder *m_station;
    MuteFlagHolder *m_mute;
    KitchenRepository *m_repository;
    KeyedFamily<KitchenTicketsHolder> *m_tickets;
    // Made from QML on the first chime, so the sound module is not loaded with the program.
    QPointer<QQmlEngine> m_engine;
    QObject *m_player = nullptr;
};

} // namespace pelvo
