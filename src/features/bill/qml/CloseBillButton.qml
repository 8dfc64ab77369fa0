import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Bill

// The close (or void) button, busy while a close runs or the bill settles.
GlassButton {
    id: button
    required property BillPaymentViewModel viewModel
    objectName: "billCloseButton"
    expand: true
    large: true
    icon: "check"
    text: button.viewModel.closeLabel
    busy: button.viewModel.busy
    enabled: !button.viewModel.busy
    action: () => button.viewModel.closeBill()
    Accessible.role: Accessible.Button
    Accessible.name: button.viewModel.closeLabel
}
