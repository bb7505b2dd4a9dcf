#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro::script {

// Splits one scenario line into tokens: separated by blanks; a token in double
// quotes may hold blanks or be empty, and inside it \" is a quote, \\ a backslash
// \n a line feed (and, beyond the fixed format, \r a carriage return). Nothing when a quote is not
// closed.
std::optional<QStringList> tokenize(const QString& line, QString* error = nullptr);

} // namespace tavro::script
