pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Five stars, filled up to the value: amber for the filled ones, the tertiary text colour beyond.
Row {
    id: stars
    property int value: 0
    property real size: 18
    objectName: "starRating"
    spacing: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: Tr.t("reviews.rating_aria", { n: value })
    Repeater {
        model: 5
        Icon {
            id: star
            required property int index
            name: star.index < stars.value ? "star" : "star_outline"
            size: stars.size
            color: star.index < stars.value ? "#F2A93B" : Theme.palette.textTertiary
        }
    }
}
