/*
 * Runs the kit's QML tests with one KitEnvironment, built when the first engine arrives and kept
 * for the later ones.
 */
#include "kitsetup.h"

#include <QObject>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        if (!m_env)
            m_env = std::make_unique<KitEnvironment>();
        KitEnvironment::prepare(engine);
    }
    void cleanupTestCase() { }

private:
    std::unique_ptr<KitEnvironment> m_env;
};

QUICK_TEST_MAIN_WITH_SETUP(kit, Setup)
#include "quickmain.moc"
