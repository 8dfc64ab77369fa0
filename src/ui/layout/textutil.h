#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class TextUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The first `count` user-perceived characters (one emoji counts once).
    Q_INVOKABLE static QString firstGraphemes(const QString &text, int count);
};

} // namespace pelvo
