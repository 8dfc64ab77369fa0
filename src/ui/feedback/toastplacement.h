#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace pelvo {

// Where the window's toast goes: centred above the bottom margin, unless that covers an area a
// page keeps clear (pinned actions, a payment column). Then it moves beside the areas into the
// widest free stretch of the bottom when one is wide enough, else above them.
struct ToastLayout {
    static constexpr qreal kSideMargin = 16;
    static constexpr qreal kGap = 12;
    static constexpr qreal kMinWidth = 280;
};

[[nodiscard]] QRectF placeToast(const QSizeF &window, qreal preferredWidth, qreal height, qreal bottomMargin,
                                const QList<QRectF> &avoid);

} // namespace pelvo
