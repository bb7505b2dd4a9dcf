#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tavro {

// File name patterns as a file list takes them ("*.jpg;*.bmp"): wildcards, matched
// against the whole name without regard to case.
class NamePatterns
{
public:
    explicit NamePatterns(const QString& patterns);

    bool matches(const QString& name) const;

private:
    QList<QRegularExpression> matchers_;
};

} // namespace tavro
