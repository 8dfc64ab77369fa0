import QtQuick
import QtQuick.Controls
import Pelvo.Ui

// A one-line input on a small glass panel with a leading icon and an optional suffix.
GlassPanel {
    id: field
    property alias text: input.text
    property alias input: input
    property string hint
    property string icon
    property bool obscure: false
    property int inputMethodHints: Qt.ImhNone
    property var validator: null
    property Item suffix: null
    signal edited(string text)
    signal submitted(string text)
    radius: 18
    blurRadius: 12
    implicitHeight: 52
    implicitWidth: 320

    Icon {
        id: leading
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: field.icon !== ""
        width: visible ? implicitWidth : 0
        name: field.icon
        size: 20
        color: Theme.palette.textTertiary
    }
    TextField {
        id: input
        objectName: field.objectName !== "" ? field.objectName + "Input" : "glassTextFieldInput"
        anchors.left: leading.right
        anchors.leftMargin: leading.visible ? 10 : 0
        anchors.right: suffixHolder.left
        anchors.verticalCenter: parent.verticalCenter
        background: null
        topPadding: 15; bottomPadding: 15; leftPadding: 0; rightPadding: 0
        placeholderText: field.hint
        placeholderTextColor: Theme.palette.textTertiary
        color: Theme.palette.text
        selectionColor: Theme.alpha(Theme.palette.accent, 0.25)
        selectedTextColor: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 15
        echoMode: field.obscure ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        inputMethodHints: field.inputMethodHints | (field.obscure ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
        validator: field.validator
        Accessible.name: field.hint
        onTextEdited: field.edited(text)
        onAccepted: field.submitted(text)
    }
    Item {
        id: suffixHolder
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: field.suffix ? field.suffix.width : 4
        height: field.suffix ? field.suffix.height : 0
        Component.onCompleted: if (field.suffix) field.suffix.parent = suffixHolder
    }
}
