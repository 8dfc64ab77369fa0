#include "platform/kitaccessibility.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <memory>
#include <vector>

// Fault: quitting with interfaces still cached (an item alive when the application goes, as a
// screen reader leaves them) crashed. The accessibility cache is torn down after the application
// and may release Qt's interface before the kit's one that wraps it, then asks the kit's one for
// its object. The application has to be gone inside main, so this is no QtTest program.
int main(int argc, char **argv)
{
    std::vector<std::unique_ptr<QObject>> outliving;
    {
        QGuiApplication app(argc, argv);
        pelvo::installKitAccessibility();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextInput { echoMode: TextInput.Password; Accessible.role: Accessible.EditableText; property string spokenName: \"PIN\" }",
                          QUrl());
        for (int i = 0; i < 32; ++i) {
            std::unique_ptr<QObject> field(component.create());
            if (!field) {
                std::fprintf(stderr, "FAIL: %s\n", qPrintable(component.errorString()));
                return 1;
            }
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field.get());
            if (!iface || iface->text(QAccessible::Name) != QLatin1String("PIN") || !iface->state().passwordEdit) {
                std::fprintf(stderr, "FAIL: the kit's interface does not name the password field\n");
                return 1;
            }
            outliving.push_back(std::move(field));
        }
    }
    outliving.clear();
    std::printf("PASS: the accessibility cache went after the application without a crash\n");
    return 0;
}
