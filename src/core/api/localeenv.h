#pragma once

#include <QString>

namespace pelvo {

// The process locale as the C library picks it: LC_ALL, then LC_MESSAGES, then LANG; "C" when none.
[[nodiscard]] QString environmentLocale();
// "de_DE.UTF-8" -> "de"; a name without "_" ("C.UTF-8") is kept whole.
[[nodiscard]] QString acceptLanguageFor(const QString &localeName);

} // namespace pelvo
