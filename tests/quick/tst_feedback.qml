import QtQuick
import QtTest
import Pelvo.Ui

Item {
    id: root
    width: 599
    height: 700

    BottomBarInset {
        id: inset
        anchors.fill: parent
        barHeight: 76
        Item { id: insideBar; objectName: "insideBar" }
    }
    Item { id: outside }
    ToastHost { id: host }
    Component { id: simpleContent; Text { text: "Body"; property var sheet } }

    TestCase {
        name: "KitFeedback"
        when: windowShown

        function init() {
            Toasts.manualClock = true
            Toasts.dismiss()
            root.Window.window.width = 599
        }

        function test_toast_four_seconds() {
            Kit.showToast(outside, "Saved")
            verify(Toasts.shown)
            compare(Toasts.bottomBarHeight, 0)
            Toasts.advance(3999)
            verify(Toasts.shown)
            Toasts.advance(1)
            verify(!Toasts.shown)
        }

        function test_second_toast_gets_full_time() {
            Kit.showToast(outside, "First")
            Toasts.advance(3000)
            Kit.showToast(insideBar, "Second", true)
            compare(Toasts.message, "Second")
            verify(Toasts.isError)
            compare(Toasts.bottomBarHeight, 76)
            Toasts.advance(3999)
            verify(Toasts.shown)
            Toasts.advance(1)
            verify(!Toasts.shown)
        }

        function test_toast_above_bar() {
            Kit.showToast(insideBar, "Lifted")
            const toast = findChild(host, "toast")
            tryCompare(toast, "opacity", 1)
            compare(root.height - (toast.y + toast.height), 88)
        }

        function test_sheet_adapts_to_width() {
            let sheet = Kit.showAdaptiveSheet(outside, simpleContent, "Title")
            tryCompare(sheet, "opened", true)
            compare(sheet.windowWidth, 599)
            verify(!sheet.wide)
            verify(findChild(sheet.frame, "sheetHandle").visible)
            sheet.done(undefined)
            tryCompare(sheet, "opened", false)

            root.Window.window.width = 600
            tryVerify(() => WindowClass.contentItemOf(root).width === 600)
            sheet = Kit.showAdaptiveSheet(outside, simpleContent, "Title")
            tryCompare(sheet, "opened", true)
            verify(sheet.wide)
            verify(sheet.width <= 480)
            verify(!findChild(sheet.frame, "sheetHandle").visible)
            sheet.done(undefined)
        }

        function test_option_sheet() {
            const sheet = Kit.showOptionSheet(outside, "Language",
                                              [{ value: "tr", label: "Türkçe" }, { value: "en", label: "English" }], "en")
            const spy = resetSpy(sheet)
            tryCompare(sheet, "opened", true)
            const content = sheet.frame.loadedContent
            const second = findChild(content, "option_1")
            tryVerify(() => second.width > 0)
            verify(second.checked)
            verify(!findChild(content, "option_0").checked)
            mouseClick(second)
            spy.wait()
            compare(spy.signalArguments[0][0], "en")
        }

        function test_option_sheet_dismissed() {
            const sheet = Kit.showOptionSheet(outside, "Pick", [{ value: 1, label: "One" }], 99)
            const spy = resetSpy(sheet)
            tryCompare(sheet, "opened", true)
            keyClick(Qt.Key_Escape)
            spy.wait()
            compare(spy.signalArguments[0][0], undefined)
        }

        function test_confirm_destructive() {
            let sheet = Kit.confirmDestructive(outside, "Delete", "Delete table?")
            let spy = resetSpy(sheet)
            tryCompare(sheet, "opened", true)
            sheet.done(undefined) // close button / barrier
            spy.wait()
            compare(spy.signalArguments[0][0], false)

            sheet = Kit.confirmDestructive(outside, "Delete", "Delete table?", "It cannot be undone.")
            spy = resetSpy(sheet)
            tryCompare(sheet, "opened", true)
            const confirm = findChild(sheet.frame.loadedContent, "confirmButton")
            tryVerify(() => confirm.width > 0)
            mouseClick(confirm)
            spy.wait()
            compare(spy.signalArguments[0][0], true)
        }

        SignalSpy { id: finishedSpy; signalName: "finished" }
        function resetSpy(target) {
            finishedSpy.clear()
            finishedSpy.target = target
            return finishedSpy
        }
    }
}
