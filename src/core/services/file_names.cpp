/*
 * Turns raw name bytes into display text, and keeps one locked map from text paths to their real
 * bytes, which systemPath consults for the path or its deepest remembered folder.
 */
#include "file_names.h"

#include "text/text_encoding.h"

#include <QFile>

namespace tavro {

QString decodeFileName(QByteArrayView raw)
{
    if (auto text = decodeText(raw.toByteArray()))
        return text->text;
    return QString::fromLatin1(raw);
}

void SystemNames::remember(const QString& path, const QByteArray& systemPath)
{
    std::lock_guard lock(mutex_);
    // A name whose plain encoding already gives its bytes needs no entry, and any older one is
    // removed.
    if (QFile::encodeName(path) == systemPath)
        paths_.remove(path);
    else
        paths_.insert(path, systemPath);
}

QByteArray SystemNames::systemPath(const QString& path) const
{
    std::lock_guard lock(mutex_);
    if (!paths_.isEmpty()) {
        // For "/a/b/c": "/a/b/c", then "/a/b" (adding "/c"), then "/a"; the root is never looked
        // up.
        for (qsizetype end = path.size(); end > 0; end = path.lastIndexOf(u'/', end - 1)) {
            const auto found = paths_.constFind(path.left(end));
            if (found != paths_.cend())
                return *found + path.mid(end).toUtf8();
        }
    }
    return QFile::encodeName(path);
}

} // namespace tavro
