#pragma once

#include <QString>

namespace pelvo {

class ApiError;
class Translator;

// 1 to 40 lower-case letters or digits, single hyphens only between two of them; checked as typed.
[[nodiscard]] bool isValidBranchSlug(const QString &input);
// 1 to 120 characters after trimming.
[[nodiscard]] bool isValidBranchName(const QString &input);
// At most 500 characters after trimming; empty is allowed.
[[nodiscard]] bool isValidBranchAddress(const QString &input);

// The branch screens' texts for the codes they know, the common text for every other error.
[[nodiscard]] QString branchErrorText(const ApiError &error, const Translator *translator);

} // namespace pelvo
