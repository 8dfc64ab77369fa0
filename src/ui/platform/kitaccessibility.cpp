#include "platform/kitaccessibility.h"

#include "controls/pressableitem.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>

namespace pelvo {

namespace {

// Set while Qt's own interface for an object is being made, so the factory lets it through.
thread_local bool tMakingInner = false;

bool isPasswordInput(const QObject *object)
{
    if (!object->inherits("QQuickTextInput"))
        return false;
    // TextInput.Password and TextInput.PasswordEchoOnEdit.
    const int echo = object->property("echoMode").toInt();
    return echo == 2 || echo == 3;
}

// Qt's interface for the item, with the state and the name the kit's properties say. Every call
// goes to Qt's interface, which stays registered so that it can be released with this one. When
// the accessibility cache is torn down at exit it may release Qt's interface first and then ask
// this one for its object, so the object and validity never go through it.
class KitAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit KitAccessible(QAccessibleInterface *inner)
        : m_inner(inner)
        , m_innerId(QAccessible::uniqueId(inner))
        , m_object(inner->object())
    {
    }
    ~KitAccessible() override { QAccessible::deleteAccessibleInterface(m_innerId); }

    bool isValid() const override
    {
        return m_object && QAccessible::accessibleInterface(m_innerId) == m_inner && m_inner->isValid();
    }
    QObject *object() const override { return m_object; }
    QWindow *window() const override { return m_inner->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_inner->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_inner->parent(); }
    QAccessibleInterface *child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_inner->indexOfChild(child); }
    void setText(QAccessible::Text t, const QString &text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return m_inner->actionInterface() ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
        return m_inner->interface_cast(type);
    }

    // Qt lists a handled action a second time, and offers to focus what cannot take focus.
    QStringList actionNames() const override
    {
        QStringList names;
        const bool focusable = state().focusable;
        for (const QString &name : m_inner->actionInterface()->actionNames())
            if (!names.contains(name) && (focusable || name != setFocusAction()))
                names << name;
        return names;
    }
    QString localizedActionName(const QString &name) const override { return m_inner->actionInterface()->localizedActionName(name); }
    QString localizedActionDescription(const QString &name) const override
    {
        return m_inner->actionInterface()->localizedActionDescription(name);
    }
    void doAction(const QString &name) override { m_inner->actionInterface()->doAction(name); }
    QStringList keyBindingsForAction(const QString &name) const override { return m_inner->actionInterface()->keyBindingsForAction(name); }

    QString text(QAccessible::Text t) const override
    {
        const QString own = m_inner->text(t);
        QObject *o = object();
        if (t != QAccessible::Name || !own.isEmpty() || !o || !isPasswordInput(o))
            return own;
        // Qt hides the name of a password text; the kit's field hands it over here.
        return o->property("spokenName").toString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = m_inner->state();
        QObject *o = object();
        if (auto *surface = qobject_cast<PressableItem *>(o); surface && !surface->actionable()) {
            st.disabled = true;
            st.focusable = false;
        } else if (o && isPasswordInput(o)) {
            st.passwordEdit = true;
        }
        return st;
    }

private:
    QAccessibleInterface *m_inner;
    QAccessible::Id m_innerId;
    QPointer<QObject> m_object;
};

QAccessibleInterface *kitFactory(const QString &key, QObject *object)
{
    if (tMakingInner)
        return nullptr;
    static const QString surfaceKey = QLatin1String(PressableItem::staticMetaObject.className());
    static const QString inputKey = QStringLiteral("QQuickTextInput");
    if (key != surfaceKey && key != inputKey)
        return nullptr;
    tMakingInner = true;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(object);
    tMakingInner = false;
    return inner ? new KitAccessible(inner) : nullptr;
}

} // namespace

void installKitAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pelvo
