// Whatever the settings reader accepts survives a save and a restart: read, write, read
// again gives the same labels, values and page choices. A save may be refused only where the file's
// text cannot carry a label back.
#include "session/settings_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void lost(const char* what)
{
    std::fprintf(stderr, "==round trip== %s\n", what);
    std::abort();
}

// Where a refusal is expected: Shift_JIS text whose items alone are valid UTF-8, or a
// label beginning with a byte order mark, written unquoted at the start of the file.
bool mayBeRefused(const tavro::LayoutRecords& records)
{
    if (records.encoding == tavro::TextEncoding::ShiftJis)
        return true;
    return records.labels[0].startsWith(QChar(0xFEFF));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read =
        tavro::parseSettingsFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read)
        return 0;
    QString problem;
    const auto written = tavro::settingsFileBytes(*read, &problem);
    if (!written) {
        if (!mayBeRefused(*read))
            lost("a save was refused");
        return 0;
    }
    const auto reread = tavro::parseSettingsFile(*written);
    if (!reread)
        lost("the saved file does not read");
    if (reread->labels != read->labels || reread->values != read->values ||
        reread->page != read->page)
        lost("the saved file reads differently");
    return 0;
}
