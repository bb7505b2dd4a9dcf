#pragma once

#include "session/page_choices.h"
#include "text/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace tavro {

class Application;

inline const QString SettingsFileName = QStringLiteral("tavro01.INI");

// The five layout records: a label (ending with the fullwidth semicolon "；" when it
// has one) and a 16-bit value.
struct LayoutRecords
{
    std::array<QString, 5> labels;
    std::array<int16_t, 5> values{};
    TextEncoding encoding = TextEncoding::Utf8;
    // The page dialog's choices, on a line of their own after the five records once they
    // were chosen; a file without them reads and writes as it always did.
    std::optional<PageChoices> page;
};

// Splits text into items as the settings file holds them: separated by commas or
// line ends, optionally in double quotes (inside which commas belong to the item),
// blanks before an item skipped. At most `count` items.
QStringList readItems(const QString& text, int count);

// One record: the label is everything up to and including the first "；"; the rest
// converts to a 16-bit integer. Nothing when the value is not one.
std::optional<std::pair<QString, int16_t>> parseRecord(const QString& item);

// The whole file; nothing when it is not text, holds fewer than five items or a value
// is not a 16-bit integer.
std::optional<LayoutRecords> parseSettingsFile(const QByteArray& bytes);
// One line: the five records separated by commas, ended by CR LF. Each is quoted, so
// that commas in labels survive, except one whose label holds a double quote: such a
// label came from an unquoted item, and written unquoted it reads back the same.
QString formatSettings(const LayoutRecords& records);

// The file's bytes in the records' encoding, checked to read back as the same records.
// Nothing when they would not: `problem` then says why, naming the record.
std::optional<QByteArray> settingsFileBytes(const LayoutRecords& records, QString* problem);

// Start-up: reads the file into the shared module. False when it is missing or broken.
bool readSettings(Application& app);
// Writes the values in force with their labels. False (and a message) on failure.
bool saveSettings(Application& app);
// Remembers the page choices in force: the settings file is written again with its
// layout records as it holds them (the values in force when there is none yet) and the
// choices after them. False (and a message) on failure.
bool savePageChoices(Application& app);

} // namespace tavro
