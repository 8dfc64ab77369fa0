/*
 * Sorts widths by inclusive lower bounds: 600 is Medium, 1024 Expanded.
 */
#include "windowclass.h"

namespace pelvo {

WindowClass::Value WindowClass::of(qreal width)
{
    if (width >= 1024)
        return Expanded;
    if (width >= 600)
        return Medium;
    return Compact;
}

} // namespace pelvo
