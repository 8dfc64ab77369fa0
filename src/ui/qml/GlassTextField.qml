import QtQuick
import QtQuick.Controls
import Pelvo.Ui

// A one-line input on a small glass panel with a leading icon and an optional suffix. With a
// label, the empty field shows the label; once focused or filled the label moves up small and
// the hint shows in its place. Without one, the hint is the field's only text.
GlassPanel {
    id: field
    property alias text: input.text
    property alias input: input
    property string label
    property string hint
    readonly property bool labelRaised: label !== "" && (input.activeFocus || input.text !== "")
    property string icon
    property bool obscure: false
    // While a step runs: the text stays, selectable but not editable.
    property alias readOnly: input.readOnly
    property int inputMethodHints: Qt.ImhNone
    property var validator: null
    property Item suffix: null
    signal edited(string text)
    signal submitted(string text)
    readonly property string spokenName: label !== "" ? label : hint
    // The input inside is what assistive tools hear, by this name.
    Accessible.ignored: true
    radius: 18
    blurRadius: 12
    implicitHeight: 52
    implicitWidth: 320

    // A press anywhere on the panel (icon, label) edits the field.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: input.forceActiveFocus()
    }
    // The focus ring, as on the kit's pressable surfaces.
    Rectangle {
        objectName: field.objectName !== "" ? field.objectName + "FocusRing" : "glassTextFieldFocusRing"
        z: 100
        anchors.fill: parent
        radius: field.radius
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.accentText
        visible: input.activeFocus
    }
    Icon {
        id: leading
        // Anchored rather than placed by x, so that a right-to-left layout mirrors the field.
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: field.icon !== ""
        width: field.icon !== "" ? implicitWidth : 0
        name: field.icon
        size: 20
        color: Theme.palette.textTertiary
    }
    KitText {
        objectName: field.objectName !== "" ? field.objectName + "Label" : "glassTextFieldLabel"
        visible: field.labelRaised
        anchors.left: input.left
        anchors.right: input.right
        y: 6
        step: 13
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        color: Theme.palette.textTertiary
        text: field.label
        Accessible.ignored: true
    }
    // The resting label, in the place and size of a hint but without the input's own spacing.
    KitText {
        objectName: field.objectName !== "" ? field.objectName + "RestingLabel" : "glassTextFieldRestingLabel"
        visible: field.label !== "" && !field.labelRaised
        anchors.left: input.left
        anchors.right: input.right
        anchors.verticalCenter: parent.verticalCenter
        font.family: Theme.fontFamily
        font.pixelSize: 15
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        color: Theme.palette.textTertiary
        text: field.label
        Accessible.ignored: true
    }
    // The hint is drawn here rather than by the control, which hides a centred one on focus.
    Text {
        objectName: field.objectName !== "" ? field.objectName + "Hint" : "glassTextFieldHint"
        visible: input.text === "" && input.preeditText === "" && (field.label === "" || field.labelRaised)
        x: input.x
        y: input.y + input.topPadding
        width: input.width
        height: input.height - input.topPadding - input.bottomPadding
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: input.horizontalAlignment
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: input.font
        color: Theme.palette.textTertiary
        text: field.hint
        Accessible.ignored: true
    }
    TextField {
        id: input
        objectName: field.objectName !== "" ? field.objectName + "Input" : "glassTextFieldInput"
        anchors.left: leading.right
        anchors.leftMargin: leading.visible ? 10 : 0
        anchors.right: suffixHolder.left
        anchors.verticalCenter: parent.verticalCenter
        background: null
        // Set, so that it mirrors: the value and the cursor start under the label in either direction.
        horizontalAlignment: TextInput.AlignLeft
        topPadding: field.labelRaised ? 21 : 15
        bottomPadding: field.labelRaised ? 9 : 15
        leftPadding: 0; rightPadding: 0
        color: Theme.palette.text
        selectionColor: Theme.alpha(Theme.palette.accent, 0.25)
        selectedTextColor: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 15
        echoMode: field.obscure ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        inputMethodHints: field.inputMethodHints | (field.obscure ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
        validator: field.validator
        Accessible.role: Accessible.EditableText
        Accessible.name: field.spokenName
        // Qt drops the name above for a password; the kit's accessibility reads it from here.
        readonly property string spokenName: field.spokenName
        Accessible.editable: !readOnly
        Accessible.readOnly: readOnly
        Accessible.focusable: true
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
