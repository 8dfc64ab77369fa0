/*
 * Holds the input rules for a branch's slug, name and address, and picks the text for a failed
 * request. Name and address are measured trimmed, the slug as it stands.
 */
#include "branchrules.h"

#include "api/apierror.h"
#include "i18n/translator.h"

#include <QRegularExpression>

namespace pelvo {

namespace {
qsizetype characters(const QString &s) { return s.toUcs4().size(); }
} // namespace

bool isValidBranchSlug(const QString &input)
{
    // Each repeat is one letter or digit, optionally led by a hyphen: "a-b" is "a" then "-b",
    // while "a--b" and "a-" fail. Hyphens do not count towards the 40.
    static const QRegularExpression slug(QStringLiteral("^[a-z0-9](?:[a-z0-9]|-[a-z0-9]){0,39}$"));
    return slug.match(input).hasMatch();
}

bool isValidBranchName(const QString &input)
{
    const qsizetype n = characters(input.trimmed());
    return n >= 1 && n <= 120;
}

bool isValidBranchAddress(const QString &input)
{
    return characters(input.trimmed()) <= 500;
}

QString branchErrorText(const ApiError &error, const Translator *translator)
{
    if (error.isServerError() && translator) {
        if (error.code() == QLatin1String("slug_taken"))
            return translator->t(QStringLiteral("branches.errors.slug_taken"));
        if (error.code() == QLatin1String("invalid_slug"))
            return translator->t(QStringLiteral("branches.slug_rule"));
        if (error.code() == QLatin1String("invalid_name"))
            return translator->t(QStringLiteral("branches.errors.invalid_name"));
    }
    return translator ? errorMessage(error, *translator) : errorMessage(error);
}

} // namespace pelvo
