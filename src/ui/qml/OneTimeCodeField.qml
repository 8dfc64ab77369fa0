import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Six digits of a one-time code: other characters are refused as they are typed.
GlassPanel {
    id: field
    property alias text: input.text
    property alias input: input
    property string accessibleLabel: ""
    signal edited(string text)
    radius: 18
    blurRadius: 12
    implicitHeight: input.implicitHeight + 8
    implicitWidth: 320

    MouseArea { anchors.fill: parent; cursorShape: Qt.IBeamCursor; onPressed: input.forceActiveFocus() }
    Rectangle {
        z: 100
        anchors.fill: parent
        radius: field.radius
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.accentText
        visible: input.activeFocus
    }
    KitText {
        anchors.centerIn: parent
        visible: input.text === ""
        text: "••••••"
        step: 5
        font.letterSpacing: 10
        color: Theme.palette.textSecondary
        Accessible.ignored: true
    }
    TextInput {
        id: input
        objectName: field.objectName !== "" ? field.objectName + "Input" : "oneTimeCodeInput"
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        padding: 20
        horizontalAlignment: TextInput.AlignHCenter
        maximumLength: 6
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        font.family: Theme.fontFamily
        font.pixelSize: 22
        font.letterSpacing: 10
        color: Theme.palette.text
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: field.accessibleLabel !== "" ? field.accessibleLabel : Tr.t("security.code")
        Accessible.focusable: true
        onTextEdited: field.edited(text)
    }
}
