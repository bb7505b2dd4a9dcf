#pragma once

#include <QByteArrayView>
#include <QtEndian>

#include <optional>

namespace tavro {

// The eight bytes every PNG begins with.
inline constexpr QByteArrayView PngSignature("\x89PNG\r\n\x1a\n", 8);

// One chunk of a PNG as its header declares it.
struct PngChunk
{
    QByteArrayView type; // four bytes
    qint64 length = 0;   // as declared, however much of the file is left
    // Its data, and whether the data and its CRC lie inside the file; when they do not,
    // the data is empty.
    QByteArrayView data;
    bool inside = false;
};

// The chunks of a PNG in file order, from after the signature (not checked here). Every
// header it hands out lies inside the file; it stops at a header cut short and after
// the first chunk that runs past the end of the file.
class PngChunks
{
public:
    explicit PngChunks(QByteArrayView png) : png_(png) {}

    std::optional<PngChunk> next()
    {
        if (at_ < 0 || at_ > png_.size() - 12)
            return std::nullopt;
        PngChunk chunk;
        chunk.length = qFromBigEndian<quint32>(png_.data() + at_);
        chunk.type = png_.sliced(at_ + 4, 4);
        chunk.inside = chunk.length <= png_.size() - at_ - 12;
        if (!chunk.inside) {
            at_ = -1;
            return chunk;
        }
        chunk.data = png_.sliced(at_ + 8, qsizetype(chunk.length));
        at_ += 12 + qsizetype(chunk.length);
        return chunk;
    }

private:
    QByteArrayView png_;
    qsizetype at_ = 8; // the next header; negative once the walk has ended
};

} // namespace tavro
