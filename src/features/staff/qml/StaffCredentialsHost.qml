import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Staff

// Shows one-time credentials over whatever page is on top as soon as they arrive. It lives in
// the root view for the program's life.
Item {
    id: host
    objectName: "staffCredentialsHost"
    anchors.fill: parent
    readonly property var presenter: StaffServices.presenter
    property var sheet: null

    Component {
        id: credentialsContent
        StaffCredentialsSheet {}
    }
    function sync() {
        if (sheet || !presenter.current)
            return
        sheet = Kit.showAdaptiveSheet(host, credentialsContent, Tr.t("staff.credentials"), { credentials: presenter.current })
        // Escape, the close button and "done" close it; a stray click beside it does not.
        sheet.keepOnOutsideClick = true
        sheet.finished.connect(() => {
            host.sheet = null
            host.presenter.close()
        })
    }
    Connections {
        target: host.presenter
        function onCurrentChanged() {
            if (!host.presenter.current && host.sheet)
                host.sheet.done(undefined)
            else
                host.sync()
        }
        function onToastRequested(message) { Kit.showToast(host, message, false) }
    }
    Component.onCompleted: sync()
}
