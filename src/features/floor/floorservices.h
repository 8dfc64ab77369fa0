#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class FloorSummaryHolder;
class HolderFamily;
template <typename Holder> class KeyedFamily;

// The floor's holders, one set per container, made on first use. QML reaches them as the
// FloorServices singleton of Pelvo.Floor; the tables of a branch are the container's, since
// the order, bill and table pages share them.
class FloorServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::HolderFamily *tables READ tablesFamily CONSTANT)
    // One FloorSummaryHolder per branch id; leased only by users who may see reports.
    Q_PROPERTY(pelvo::HolderFamily *summaries READ summaryFamily CONSTANT)
    Q_MOC_INCLUDE("container/holderfamily.h")

public:
    explicit FloorServices(AppContainer *container);

    static FloorServices *of(AppContainer *container);
    static FloorServices *create(QQmlEngine *engine, QJSEngine *);

    HolderFamily *tablesFamily() const;
    KeyedFamily<FloorSummaryHolder> *summaries() const { return m_summaries; }
    HolderFamily *summaryFamily() const;

private:
    QPointer<AppContainer> m_container;
    KeyedFamily<FloorSummaryHolder> *m_summaries;
};

} // namespace pelvo
