#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
#include <QQuickItem>

namespace pelvo {

// The window's one toast: a new toast replaces the shown one and stays for four seconds. Tests
// switch to a manual clock and advance it.
class ToastController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Toasts)
    QML_SINGLETON
    Q_PROPERTY(QString message READ message NOTIFY toastChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY toastChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY toastChanged)
    Q_PROPERTY(qreal bottomBarHeight READ bottomBarHeight NOTIFY toastChanged)
    Q_PROPERTY(int serial READ serial NOTIFY toastChanged)
    Q_PROPERTY(bool manualClock READ manualClock WRITE setManualClock NOTIFY manualClockChanged)
    // Changes whenever an area toasts keep clear of appears, goes or moves.
    Q_PROPERTY(int avoidRevision READ avoidRevision NOTIFY avoidAreasChanged)

public:
    static constexpr int kDisplayMs = 4000;

    explicit ToastController(QObject *parent);
    static ToastController *instance();
    // The instance when one was made, without making one.
    static ToastController *existing();
    static ToastController *create(QQmlEngine *, QJSEngine *);

    QString message() const { return m_message; }
    bool isError() const { return m_isError; }
    bool shown() const { return m_shown; }
    qreal bottomBarHeight() const { return m_barHeight; }
    int serial() const { return m_serial; }
    bool manualClock() const { return m_manual; }
    void setManualClock(bool manual);

    // Shows from a view: the nearest bottom-bar inset of the view lifts the toast above that bar.
    Q_INVOKABLE void showFrom(QQuickItem *view, const QString &message, bool isError = false);
    Q_INVOKABLE void show(const QString &message, bool isError = false, qreal bottomBarHeight = 0);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void advance(int ms);

    // The toast's rectangle in `host` (the window's content item) for the given preferred width
    // and height, clear of the visible avoid areas of that window.
    Q_INVOKABLE QRectF placement(QQuickItem *host, qreal preferredWidth, qreal height, qreal bottomMargin) const;
    int avoidRevision() const { return m_avoidRevision; }
    void addAvoidArea(QQuickItem *area);
    void removeAvoidArea(QQuickItem *area);
    void avoidAreasMoved();

signals:
    void toastChanged();
    void manualClockChanged();
    void avoidAreasChanged();

private:
    QString m_message;
    bool m_isError = false;
    bool m_shown = false;
    qreal m_barHeight = 0;
    int m_serial = 0;
    bool m_manual = false;
    int m_remaining = 0;
    QTimer m_timer;
    QList<QPointer<QQuickItem>> m_avoid;
    int m_avoidRevision = 0;
};

// From C++: `showToast(view, text)`.
void showToast(QQuickItem *view, const QString &message, bool isError = false);

} // namespace pelvo
