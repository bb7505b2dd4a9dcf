/*
 * Reads a picture file whole into memory under a budget grant, refusing empty, oversized,
 * unreadable or shortened files with a load_error reason. The returned grant keeps the bytes
 * counted for as long as the caller holds them.
 */
#include "picture_file_bytes.h"

#include "codecs/picture_loader.h"

#include <optional>

namespace tavro {

namespace {

// The file's first `size` bytes, read through its handle; fewer when it ends sooner,
// nothing when reading fails.
std::optional<QByteArray> readFileBytes(QFile& file, qint64 size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    // A single read may return fewer bytes than asked, so reads repeat until `size` is reached.
    while (done < size) {
        const qint64 step = file.read(bytes.data() + done, size - done);
        if (step < 0)
            return std::nullopt;
        if (step == 0)
            break;
        done += step;
    }
    bytes.truncate(qsizetype(done));
    return bytes;
}

} // namespace

PictureFileBytes readPictureFileBytes(QFile& file, DecodeBudget& budget)
{
    if (!file.seek(0))
        return {{}, {}, load_error::unreadableFile()};
    const qint64 fileBytes = file.size();
    if (fileBytes == 0)
        return {{}, {}, load_error::notAPicture()};
    if (fileBytes > kMaxRasterFileBytes)
        return {{}, {}, load_error::tooLarge()};
    // Held before the buffer is allocated, so the budget counts the bytes before they exist.
    DecodeBudget::Grant holding = budget.acquire(fileBytes);
    std::optional<QByteArray> read = readFileBytes(file, fileBytes);
    if (!read)
        return {{}, {}, load_error::unreadableFile()};
    // For example, a file measured at 1000 bytes that yields only 600 is refused as damaged.
    if (read->size() < fileBytes) // cut short meanwhile
        return {{}, {}, load_error::damagedPicture()};
    return {std::move(*read), std::move(holding), {}};
}

} // namespace tavro
