/*
 * Splits a line into tokens in one scan: runs of blanks separate tokens, and a token that starts
 * with a double quote runs to the next unescaped quote, with its escapes resolved.
 */
#include "scenario_lexer.h"

namespace tavro::script {

std::optional<QStringList> tokenize(const QString& line, QString* error)
{
    QStringList tokens;
    qsizetype at = 0;
    const qsizetype end = line.size();
    while (at < end) {
        while (at < end && line[at].isSpace())
            ++at;
        if (at >= end)
            break;
        // A quote opens a quoted token only at the token's start; inside a bare token it is a
        // plain character.
        if (line[at] != u'"') {
            const qsizetype start = at;
            while (at < end && !line[at].isSpace())
                ++at;
            tokens.append(line.mid(start, at - start));
            continue;
        }
        QString token;
        ++at;
        bool closed = false;
        while (at < end) {
            const QChar c = line[at++];
            if (c == u'"') {
                closed = true;
                break;
            }
            // An unknown escape keeps both characters (backslash then t stays as written); a
            // backslash as the last character is kept as it is, and the token then ends up
            // unclosed.
            if (c == u'\\' && at < end) {
                const QChar escaped = line[at++];
                if (escaped == u'n')
                    token += u'\n';
                else if (escaped == u'r')
                    token += u'\r';
                else if (escaped == u'"' || escaped == u'\\')
                    token += escaped;
                else
                    token += QString{c} + escaped;
                continue;
            }
            token += c;
        }
        if (!closed) {
            if (error)
                *error = QStringLiteral("unclosed quote");
            return std::nullopt;
        }
        // Nothing need follow the closing quote: "ab"cd gives the two tokens ab and cd.
        tokens.append(token);
    }
    return tokens;
}

} // namespace tavro::script
