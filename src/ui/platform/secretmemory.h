#pragma once

#include <QString>

namespace pelvo {

// Overwrites the characters of `text` where they are stored when this string is their only
// holder, then empties it. Storage shared with another string (a request still being sent, the
// field that showed it) is left to that holder.
void wipeSecret(QString &text);

// Turns core dumps off for good (soft and hard limit 0): a dump of a running client would hold
// the passwords typed into it. The dumpable flag stays on: without it the desktop portal cannot
// read the process's root and refuses its file chooser. False when the limit did not take.
bool disableCoreDumps();

} // namespace pelvo
