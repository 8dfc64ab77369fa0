#include "platform/secretmemory.h"

#include <cstring>

#include <sys/resource.h>

namespace pelvo {

void wipeSecret(QString &text)
{
    // needsDetach() is also true for a literal in read-only memory.
    if (!text.isEmpty() && !text.data_ptr().needsDetach())
        explicit_bzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

bool disableCoreDumps()
{
    // Piped core handlers (systemd-coredump, apport) read the limit and store nothing at 0.
    const rlimit none{0, 0};
    return setrlimit(RLIMIT_CORE, &none) == 0;
}

} // namespace pelvo
