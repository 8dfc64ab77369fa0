/*
 * Supplies the time through a replaceable function that is never left empty, so now() can call it
 * unchecked.
 */
#include "providers/clockholder.h"

namespace pelvo {

namespace {
QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}
} // namespace

ClockHolder::ClockHolder(QObject *parent)
    : QObject(parent)
    , m_now(&systemNow)
{
}

void ClockHolder::setNowFunction(NowFunction now)
{
    m_now = now ? std::move(now) : NowFunction(&systemNow);
}

} // namespace pelvo
