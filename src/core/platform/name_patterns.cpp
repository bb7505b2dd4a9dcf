/*
 * Splits a semicolon-separated wildcard list into case-insensitive regular expressions, and a name
 * matches when any one of them matches it.
 */
#include "name_patterns.h"

#include <algorithm>

namespace tavro {

NamePatterns::NamePatterns(const QString& patterns)
{
    // Empty pieces are skipped and each piece is trimmed, so "*.jpg; ;*.bmp" gives two matchers.
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        matchers_.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                               QRegularExpression::CaseInsensitiveOption));
    }
}

bool NamePatterns::matches(const QString& name) const
{
    // An empty list matches nothing.
    return std::any_of(matchers_.begin(), matchers_.end(),
                       [&](const QRegularExpression& matcher) { return matcher.match(name).hasMatch(); });
}

} // namespace tavro
