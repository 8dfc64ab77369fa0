/*
 * Steps over grapheme boundaries so a cut never splits a combined character; shorter text returns
 * whole, a count of zero or less returns nothing.
 */
#include "layout/textutil.h"

#include <QTextBoundaryFinder>

namespace pelvo {

QString TextUtil::firstGraphemes(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype end = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++seen;
    }
    return text.left(end);
}

} // namespace pelvo
