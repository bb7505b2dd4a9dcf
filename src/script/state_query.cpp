/*
 * Resolves dotted paths into a JSON state dump and checks what they find against a scenario's
 * expected text. lookup walks the path one segment at a time, matches compares a found value with
 * a token, and describe renders a value as text; matches falls back on describe for objects and
 * arrays.
 */
#include "state_query.h"

#include "base/numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace tavro::script {

std::optional<QJsonValue> lookup(const QJsonObject& state, const QString& path)
{
    // A segment is a name without dots or parentheses, optionally followed by a parenthesised
    // integer. An empty segment, as in an empty path or a doubled dot, never matches, so the
    // lookup fails.
    static const QRegularExpression segmentPattern(
        QStringLiteral(R"(^([^.()]+)(?:\((-?\d+)\))?$)"));
    QJsonValue current = state;
    for (const QString& segment : path.split(u'.')) {
        const auto match = segmentPattern.match(segment);
        if (!match.hasMatch())
            return std::nullopt;
        const QString name = match.captured(1);
        // count gives an entry count only when it has no index and no real count member exists: an
        // array of three gives 3, while an object holding a count key is read as usual.
        if (name == u"count" && match.captured(2).isEmpty() &&
            (current.isArray() || (current.isObject() && !current.toObject().contains(name)))) {
            current = current.isArray() ? current.toArray().size() : current.toObject().size();
            continue;
        }
        if (!current.isObject() || !current.toObject().contains(name))
            return std::nullopt;
        current = current.toObject().value(name);
        if (match.captured(2).isEmpty())
            continue;
        // On an array the index is a position, and a negative or too large one fails; on an object
        // it is the decimal key, so reclabel(1) reads key 1.
        const int index = match.captured(2).toInt();
        if (current.isArray()) {
            const QJsonArray array = current.toArray();
            if (index < 0 || index >= array.size())
                return std::nullopt;
            current = array.at(index);
        } else if (current.isObject() && current.toObject().contains(QString::number(index))) {
            current = current.toObject().value(QString::number(index));
        } else {
            return std::nullopt;
        }
    }
    return current;
}

bool matches(const QJsonValue& actual, const QString& expected)
{
    switch (actual.type()) {
    case QJsonValue::Double: {
        const auto number = parseNumber(expected);
        // Equal within a relative tolerance: for an expected 1000 the gap may reach 1e-6, and
        // below magnitude one it stays at 1e-9.
        return number &&
               std::abs(*number - actual.toDouble()) <= 1e-9 * std::max(1.0, std::abs(*number));
    }
    case QJsonValue::Bool:
        return expected == (actual.toBool() ? u"true" : u"false");
    case QJsonValue::Null:
        return expected == u"null";
    case QJsonValue::String:
        return actual.toString() == expected;
    default:
        // Objects and arrays compare as compact JSON text.
        return describe(actual) == expected;
    }
}

QString describe(const QJsonValue& value)
{
    if (value.isString())
        return u'"' + value.toString() + u'"';
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isNull())
        return QStringLiteral("null");
    return formatNumber(value.toDouble());
}

} // namespace tavro::script
