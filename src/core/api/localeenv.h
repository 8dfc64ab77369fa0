#pragma once

#include <QString>

namespace pelvo {

// The process locale as the C library picks it: LC_ALL, then LC_MESSAGES, then LANG; "C" when none.
[[nodiscard]] QString environmentLocale();
// What the service is told of the operating system's locale (never the language chosen in the app):
// the name cut before its first "_", "de_DE.UTF-8" -> "de"; a name without "_" whole ("C.UTF-8").
[[nodiscard]] QString localeLanguagePart(const QString &localeName);

} // namespace pelvo
