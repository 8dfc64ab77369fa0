#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// Width classes of the window: the shell and the page paddings follow them.
class WindowClass : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Value { Compact, Medium, Expanded };
    Q_ENUM(Value)

    using QObject::QObject;

    Q_INVOKABLE static pelvo::WindowClass::Value of(qreal width);
};

} // namespace pelvo
