pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Reviews

// The guest reviews of the selected branch: the summary, the filters, the cards with their
// replies and visibility, and older reviews on request.
Item {
    id: screen
    objectName: "reviewsScreen"
    property var routeArgs: ({})
    property string titleKey: ""

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("reviews.title")

    ReviewsViewModel { id: vm; objectName: "reviewsViewModel" }

    property Component replyContent: null
    function editReply(reviewId) {
        if (!replyContent)
            replyContent = Qt.createComponent("ReviewReplyContent.qml", Component.PreferSynchronous, screen)
        const sheet = Kit.showAdaptiveSheet(screen, replyContent, Tr.t("reviews.reply_title"),
                                            { initialText: vm.replyTextOf(reviewId) })
        sheet.finished.connect(value => { if (typeof value === "string") vm.saveReply(screen, reviewId, value) })
    }
    function removeReply(reviewId) {
        const sheet = Kit.confirmDestructive(screen, Tr.t("reviews.remove_reply"), Tr.t("reviews.remove_reply_confirm"))
        sheet.finished.connect(ok => { if (ok === true) vm.removeReply(screen, reviewId) })
    }
    function toggleHidden(reviewId) {
        if (vm.isHidden(reviewId)) {
            vm.setHidden(screen, reviewId, false)
            return
        }
        const sheet = Kit.confirmDestructive(screen, Tr.t("reviews.hide"), Tr.t("reviews.hide_confirm"), Tr.t("reviews.hide_body"))
        sheet.finished.connect(ok => { if (ok === true) vm.setHidden(screen, reviewId, true) })
    }
    function pickTarget() {
        const sheet = Kit.showOptionSheet(screen, Tr.t("reviews.filter_target"), vm.targetOptions(), vm.targetValue)
        sheet.finished.connect(value => { if (value !== undefined) vm.pickTarget(value) })
    }
    function pickRating() {
        const sheet = Kit.showOptionSheet(screen, Tr.t("reviews.filter_rating"), vm.ratingOptions(), vm.ratingValue)
        sheet.finished.connect(value => { if (value !== undefined) vm.pickRating(value) })
    }
    function pickStatus() {
        const sheet = Kit.showOptionSheet(screen, Tr.t("reviews.filter_status"), vm.statusOptions(), vm.statusValue)
        sheet.finished.connect(value => { if (value !== undefined) vm.pickStatus(value) })
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("reviews.title")
        subtitle: vm.featureOn ? Tr.t("reviews.subtitle") : ""
        refreshing: vm.refreshing
        refresh: vm.featureOn ? (() => vm.refresh()) : null
        leading: BackButton {
            objectName: "reviewsBack"
            Accessible.name: Tr.t("common.back")
            Accessible.role: Accessible.Button
            action: () => Navigator.pop()
        }

        Column {
            id: body
            objectName: "reviewsBody"
            x: LayoutMirroring.enabled ? scaffold.contentWidth - width - scaffold.pad.right : scaffold.pad.left
            width: Math.min(720, scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right)
            spacing: 12
            topPadding: 8

            StateMessage {
                objectName: "reviewsDisabled"
                visible: vm.bodyState === ReviewsViewModel.BodyState.Disabled
                width: parent.width
                icon: "comments_disabled"
                title: Tr.t("reviews.disabled")
                message: Tr.t("reviews.disabled_body")
            }

            Flow {
                objectName: "reviewsFilterBar"
                visible: vm.featureOn
                width: parent.width
                spacing: 8
                FilterChoiceButton {
                    objectName: "reviewsFilterTarget"
                    icon: "local_cafe"
                    labelText: Tr.t("reviews.filter_target")
                    valueText: vm.targetText
                    action: () => screen.pickTarget()
                }
                FilterChoiceButton {
                    objectName: "reviewsFilterRating"
                    icon: "star"
                    labelText: Tr.t("reviews.filter_rating")
                    valueText: vm.ratingText
                    action: () => screen.pickRating()
                }
                FilterChoiceButton {
                    objectName: "reviewsFilterStatus"
                    icon: "visibility"
                    labelText: Tr.t("reviews.filter_status")
                    valueText: vm.statusText
                    action: () => screen.pickStatus()
                }
                IconSquareButton {
                    objectName: "reviewsClearFilters"
                    visible: vm.filtered
                    icon: "close"
                    size: 48
                    tooltip: Tr.t("reviews.clear_filters")
                    Accessible.role: Accessible.Button
                    Accessible.name: tooltip
                    action: () => vm.clearFilters()
                }
            }

            StateMessage {
                objectName: "reviewsError"
                visible: vm.bodyState === ReviewsViewModel.BodyState.Error
                width: parent.width
                icon: "cloud_off"
                title: vm.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => vm.retry()
            }
            BusyIndicator {
                objectName: "reviewsLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: vm.bodyState === ReviewsViewModel.BodyState.Loading
                running: visible
                Accessible.role: Accessible.Indicator
                Accessible.name: Tr.t("common.loading")
            }

            ReviewSummaryPanel {
                visible: vm.bodyState === ReviewsViewModel.BodyState.Content
                width: parent.width
                summary: vm.summary
            }
            StateMessage {
                objectName: "reviewsEmpty"
                visible: vm.bodyState === ReviewsViewModel.BodyState.Content && vm.rows.count === 0
                width: parent.width
                icon: "reviews"
                title: vm.emptyTitle
                message: vm.emptyBody
            }
            Repeater {
                model: vm.bodyState === ReviewsViewModel.BodyState.Content ? vm.rows : null
                delegate: ReviewCard {
                    required property var model
                    width: body.width
                    reviewId: model.reviewId
                    subject: model.subject
                    author: model.author
                    details: model.details
                    rating: model.rating
                    comment: model.comment
                    hasReply: model.hasReply
                    replyText: model.replyText
                    replyHeader: model.replyHeader
                    hidden: model.hidden
                    isNew: model.isNew
                    venue: model.venue
                    imageUrl: model.imageUrl
                    label: model.accessibleName
                    replyAction: () => screen.editReply(reviewId)
                    removeReplyAction: () => screen.removeReply(reviewId)
                    toggleHiddenAction: () => screen.toggleHidden(reviewId)
                }
            }
            GlassButton {
                objectName: "reviewsLoadMore"
                visible: vm.bodyState === ReviewsViewModel.BodyState.Content && vm.hasMore
                enabled: !vm.loadingMore
                anchors.horizontalCenter: parent.horizontalCenter
                variant: GlassButton.Glass
                icon: "expand_more"
                text: Tr.t("reviews.load_more")
                Accessible.role: Accessible.Button
                Accessible.name: text
                action: () => vm.loadMore(screen)
            }
        }
    }
}
