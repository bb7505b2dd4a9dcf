#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavro::script {

// A value in the state dump by path: names joined by dots, an index in brackets
// (`Form2.Imagex(3).Left`, `messages(0).Text`, `Module1.reclabel(1)`); `count` after a
// list or array gives its number of entries. Nothing when the path leads nowhere.
std::optional<QJsonValue> lookup(const QJsonObject& state, const QString& path);

// Does `actual` equal the scenario's expected token? Numbers compare as numbers,
// true/false/null as themselves, anything else as text.
bool matches(const QJsonValue& actual, const QString& expected);

QString describe(const QJsonValue& value);

} // namespace tavro::script
