#pragma once

#include <QString>

namespace pelvo {

// The process locale as the C library picks it: LC_ALL, then LC_MESSAGES, then LANG; "C" when none.
[[nodiscard]] QString environmentLocale();
// The app's language for a locale name or a language code: "de_DE.UTF-8" -> "de". Anything that is
// not one of the ten languages ("C.UTF-8", "C", "", "iw_IL") gives the fallback "tr".
[[nodiscard]] QString appLanguageFor(const QString &localeName);

} // namespace pelvo
