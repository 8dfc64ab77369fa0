/*
 * Computes the toast rectangle in three attempts: centred at the bottom, beside the blocking areas
 * at the same height, then above them. blocking() decides whether a position is free, with the gap
 * counted above and below the toast. Nothing is stored, so equal input gives equal output.
 */
#include "feedback/toastplacement.h"

#include <algorithm>

namespace pelvo {

namespace {
// The areas the rectangle comes near (closer than the gap), by their edges.
QList<QRectF> blocking(const QRectF &toast, const QList<QRectF> &avoid)
{
    QList<QRectF> out;
    const QRectF near = toast.adjusted(0, -ToastLayout::kGap, 0, ToastLayout::kGap);
    for (const QRectF &a : avoid)
        if (!a.isEmpty() && near.intersects(a))
            out << a;
    return out;
}
} // namespace

QRectF placeToast(const QSizeF &window, qreal preferredWidth, qreal height, qreal bottomMargin, const QList<QRectF> &avoid)
{
    const qreal left = ToastLayout::kSideMargin;
    const qreal right = window.width() - ToastLayout::kSideMargin;
    // The outer max keeps the width from going negative in a window narrower than both side
    // margins.
    const qreal width = std::max<qreal>(0, std::min(preferredWidth, right - left));
    QRectF toast((window.width() - width) / 2, window.height() - bottomMargin - height, width, height);
    QList<QRectF> blockers = blocking(toast, avoid);
    if (blockers.isEmpty())
        return toast;

    // Beside them: the free stretches of the band the toast lies in.
    const QRectF band(left, toast.top() - ToastLayout::kGap, right - left, height + 2 * ToastLayout::kGap);
    QList<QPair<qreal, qreal>> taken;
    for (const QRectF &a : avoid)
        if (!a.isEmpty() && band.intersects(a))
            taken.append({a.left() - ToastLayout::kGap, a.right() + ToastLayout::kGap});
    // Sorted by left edge, so one sweep finds the free stretches even where areas overlap.
    std::sort(taken.begin(), taken.end());
    qreal from = left, bestFrom = 0, bestWidth = 0;
    for (const auto &[start, end] : taken) {
        if (start - from > bestWidth) {
            bestFrom = from;
            bestWidth = start - from;
        }
        // Keeps the furthest right edge seen, since a wide area may reach past the next one.
        from = std::max(from, end);
    }
    if (right - from > bestWidth) {
        bestFrom = from;
        bestWidth = right - from;
    }
    const qreal needed = std::min(width, ToastLayout::kMinWidth);
    if (bestWidth >= needed && needed > 0) {
        // Example: window 1000 wide, toast 400, area from 600 to 1000. The area takes 588 onwards,
        // leaving 16 to 588, 572 wide; the toast is centred there at x = 16 + 86 = 102.
        const qreal w = std::min(width, bestWidth);
        return QRectF(bestFrom + (bestWidth - w) / 2, toast.top(), w, height);
    }

    // Above them: up until nothing is in the way (or the top is reached).
    for (int guard = 0; guard < avoid.size() + 1 && !blockers.isEmpty(); ++guard) {
        qreal top = blockers.first().top();
        for (const QRectF &b : blockers)
            top = std::min(top, b.top());
        // With a blocker at y = 700 and a height of 50, the top becomes 700 - 12 - 50 = 638.
        toast.moveTop(std::max<qreal>(ToastLayout::kSideMargin, top - ToastLayout::kGap - height));
        if (toast.top() <= ToastLayout::kSideMargin)
            break;
        blockers = blocking(toast, avoid);
    }
    return toast;
}

} // namespace pelvo
