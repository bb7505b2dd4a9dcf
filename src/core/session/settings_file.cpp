/*
 * Reads and writes the settings file. readItems splits decoded text into items, parseRecord splits
 * each item into a label and a value, and parseSettingsFile builds the five layout records plus
 * optional page choices from items six to ten. Writing goes the other way through formatSettings
 * and encodeText, and settingsFileBytes parses the result again so that nothing is written which
 * start-up could not read. readSettings loads the first existing file in settingsReadOrder into
 * the shared module, while saveSettings and savePageChoices write to settingsSaveFile.
 */
#include "settings_file.h"

#include "base/numbers.h"
#include "session/application.h"
#include "session/settings_places.h"

#include <QFileInfo>

namespace tavro {
namespace {

const QChar FullwidthSemicolon(0xFF1B);

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

QStringList readItems(const QString& text, int count)
{
    QStringList items;
    qsizetype at = 0;
    const qsizetype end = text.size();
    // Blanks and line ends before an item are skipped, so "a, b\r\nc" gives a, b, c and blank
    // lines give no items. Two commas in a row still give an empty item between them.
    while (items.size() < count && at < end) {
        while (at < end && (text[at] == u' ' || text[at] == u'\t' || isLineEnd(text[at])))
            ++at;
        if (at >= end)
            break;
        QString item;
        if (text[at] == u'"') {
            const qsizetype close = text.indexOf(u'"', at + 1);
            // Without a closing quote, the item runs to the end of the text. at then lies one past
            // end, which every later at < end test handles.
            const qsizetype stop = close < 0 ? end : close;
            item = text.mid(at + 1, stop - at - 1);
            at = stop + 1;
            // Whatever follows the closing quote up to the separator is dropped.
            while (at < end && text[at] != u',' && !isLineEnd(text[at]))
                ++at;
        } else {
            const qsizetype start = at;
            while (at < end && text[at] != u',' && !isLineEnd(text[at]))
                ++at;
            item = text.mid(start, at - start);
        }
        if (at < end && text[at] == u',')
            ++at;
        items.append(item);
    }
    return items;
}

std::optional<std::pair<QString, int16_t>> parseRecord(const QString& item)
{
    const qsizetype semicolon = item.indexOf(FullwidthSemicolon);
    // Without a semicolon the label is empty and the whole item must be the number. With one,
    // "abc；300" gives the label "abc；" and the value 300.
    const qsizetype labelLength = semicolon < 0 ? 0 : semicolon + 1;
    // Anything tryInt16 does not accept as a 16-bit integer rejects the record.
    const auto value = tryInt16(item.mid(labelLength));
    if (!value)
        return std::nullopt;
    return std::pair{item.left(labelLength), *value};
}

std::optional<LayoutRecords> parseSettingsFile(const QByteArray& bytes)
{
    const auto decoded = decodeText(bytes);
    if (!decoded)
        return std::nullopt;
    // At most ten items are read: the five layout records, then the five page choices. The items
    // are counted across lines, not per line.
    const QStringList items = readItems(decoded->text, 10);
    if (items.size() < 5)
        return std::nullopt;
    LayoutRecords records;
    records.encoding = decoded->encoding;
    for (std::size_t i = 0; i < 5; ++i) {
        const auto record = parseRecord(items[static_cast<qsizetype>(i)]);
        if (!record)
            return std::nullopt;
        records.labels[i] = record->first;
        records.values[i] = record->second;
    }
    // Page choices that do not read as a whole are left out, as if never chosen.
    std::array<int16_t, 5> page{};
    // Page choices count only when all ten items were read. If any of those five fails to parse,
    // the layout records are returned with no page choices.
    for (std::size_t i = 0; i < 5 && items.size() == 10; ++i) {
        const auto record = parseRecord(items[static_cast<qsizetype>(i + 5)]);
        if (!record)
            return records;
        page[i] = record->second;
    }
    if (items.size() == 10)
        records.page = pageChoicesFromValues(page);
    return records;
}

QString formatSettings(const LayoutRecords& records)
{
    QStringList items;
    for (std::size_t i = 0; i < 5; ++i) {
        const QString item = records.labels[i] + QString::number(records.values[i]);
        // A label holding a double quote is written bare, so label a"b； with value 5 gives a"b；5.
        // Quoting it would end the item at that inner quote on reading.
        items.append(records.labels[i].contains(u'"') ? item : u'"' + item + u'"');
    }
    // readItems treats both CR and LF as separators, so the page line reads back as items six to
    // ten.
    QString text = items.join(u',') + QStringLiteral("\r\n");
    if (records.page) {
        const auto values = pageChoiceValues(*records.page);
        QStringList pageItems;
        for (std::size_t i = 0; i < 5; ++i)
            pageItems.append(u'"' + pageChoiceLabels()[i] + QString::number(values[i]) + u'"');
        text += pageItems.join(u',') + QStringLiteral("\r\n");
    }
    return text;
}

namespace {

// The first record that `bytes` would not give back as it is, or -1 when all come back.
int firstRecordLost(const LayoutRecords& records, const QByteArray& bytes)
{
    // When the written bytes parse, each record is compared with the original, and the first one
    // that differs in label or value is named.
    const auto reread = parseSettingsFile(bytes);
    for (std::size_t i = 0; i < 5; ++i) {
        if (!reread)
            break;
        if (reread->labels[i] != records.labels[i] || reread->values[i] != records.values[i])
            return int(i);
    }
    if (reread)
        return -1;
    // The file as a whole does not read: find the record that breaks it by itself.
    for (std::size_t i = 0; i < 5; ++i) {
        // Every other label is blanked, leaving those items as plain quoted numbers. If the parse
        // still fails, or record i's label comes back changed, record i breaks the file by itself.
        LayoutRecords alone = records;
        for (std::size_t other = 0; other < 5; ++other) {
            if (other != i)
                alone.labels[other].clear();
        }
        const auto bytesAlone = encodeText(formatSettings(alone), alone.encoding);
        const auto rereadAlone = bytesAlone ? parseSettingsFile(*bytesAlone) : std::nullopt;
        if (!rereadAlone || rereadAlone->labels[i] != records.labels[i])
            return int(i);
    }
    // When no single record breaks the file alone, the first record is named.
    return 0;
}

} // namespace

std::optional<QByteArray> settingsFileBytes(const LayoutRecords& records, QString* problem)
{
    const auto bytes = encodeText(formatSettings(records), records.encoding);
    // Encoding fails when a label holds characters the records' encoding cannot carry. problem is
    // written without a check, so callers must pass a non-null pointer.
    if (!bytes) {
        *problem = QStringLiteral("文字コードを変換できません。");
        return std::nullopt;
    }
    // A label can hold what no item can carry back (a quote beside a comma, say); the
    // file is then left as it is rather than written so that start-up refuses it.
    const int lost = firstRecordLost(records, *bytes);
    if (lost >= 0) {
        const auto i = std::size_t(lost);
        *problem = QStringLiteral("%1 番目の項目「%2」は書き込むと読み戻せません。")
                       .arg(lost + 1)
                       .arg(records.labels[i] + QString::number(records.values[i]));
        return std::nullopt;
    }
    return bytes;
}

bool readSettings(Application& app)
{
    const FileSystem& files = app.services().files;
    QString found;
    // The first path that exists wins. If that file then fails to read or parse, no later
    // candidate is tried and start-up reports failure.
    for (const QString& candidate : settingsReadOrder(files, app.settingsPlaces())) {
        if (files.exists(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.isEmpty())
        return false;
    const auto bytes = files.readAll(found);
    if (!bytes)
        return false;
    const auto records = parseSettingsFile(*bytes);
    if (!records)
        return false;
    Module1& module = app.module();
    // Labels and encoding are kept as well, so a later save writes the labels back unchanged and
    // in the file's own encoding.
    module.setLayoutValues(records->values);
    module.reclabel = records->labels;
    app.setSettingsEncoding(records->encoding);
    // A file without page choices leaves the choices in force as they were.
    if (records->page)
        app.setPageChoices(*records->page);
    return true;
}

namespace {

bool writeSettingsFile(FileSystem& files, const SettingsPlaces& places, const QByteArray& bytes,
                       QString* error)
{
    const QString path = settingsSaveFile(files, places);
    // The user's config folder may not exist yet; the program's own folder is never made.
    const QString folder = QFileInfo(path).path();
    // Only the user's file gets its folder created. A save beside the executable goes straight to
    // the write.
    if (path == places.userFile && !files.isDirectory(folder) && !files.makeFolder(folder)) {
        *error = QStringLiteral("フォルダー %1 を作れません。").arg(folder);
        return false;
    }
    return files.writeAtomically(path, bytes, error);
}

} // namespace

namespace {

// Writes `records` where the settings file is saved; says why not in a message.
bool writeRecords(Application& app, const LayoutRecords& records)
{
    QString error;
    // The byte check and the write both fill error, so the message carries the reason from
    // whichever step failed.
    const auto bytes = settingsFileBytes(records, &error);
    if (bytes && writeSettingsFile(app.services().files, app.settingsPlaces(), *bytes, &error))
        return true;
    app.message(
        QStringLiteral("設定ファイル %1 を保存できませんでした。\n%2").arg(SettingsFileName, error),
        QStringLiteral("メッセージ"));
    return false;
}

LayoutRecords recordsInForce(const Application& app)
{
    const Module1& module = app.module();
    LayoutRecords records;
    records.labels = module.reclabel;
    records.values = module.layoutValues();
    records.encoding = app.settingsEncoding();
    // When no page choices are held, the written file has no page line.
    records.page = app.chosenPageChoices();
    return records;
}

} // namespace

bool saveSettings(Application& app)
{
    return writeRecords(app, recordsInForce(app));
}

bool savePageChoices(Application& app)
{
    // The layout values in force are saved by 「値保存」 alone: the file keeps its own.
    LayoutRecords records = recordsInForce(app);
    const FileSystem& files = app.services().files;
    // Only the first existing file is consulted. If it cannot be read or parsed, the values in
    // force are kept, just as when no file exists at all.
    for (const QString& candidate : settingsReadOrder(files, app.settingsPlaces())) {
        if (!files.exists(candidate))
            continue;
        const auto bytes = files.readAll(candidate);
        if (const auto stored = bytes ? parseSettingsFile(*bytes) : std::nullopt) {
            records.labels = stored->labels;
            records.values = stored->values;
            // The stored encoding is kept too, so the file is rewritten in the encoding it was
            // read in.
            records.encoding = stored->encoding;
        }
        break;
    }
    return writeRecords(app, records);
}

} // namespace tavro
