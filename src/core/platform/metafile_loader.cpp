#include "metafile_loader.h"

#include <QtEndian>

namespace tavro {

bool looksLikeMetafile(QByteArrayView head)
{
    if (head.size() < 6)
        return false;
    const auto word = [&](int at) { return qFromLittleEndian<quint16>(head.data() + at); };
    if (qFromLittleEndian<quint32>(head.data()) == 0x9AC6CDD7u)
        return true;
    return (word(0) == 1 || word(0) == 2) && word(2) == 9 &&
           (word(4) == 0x0100 || word(4) == 0x0300);
}

PictureLoadResult loadMetafile(const QString& path, QSize displaySize)
{
    // The metafile player is not connected yet; until it is, metafiles are refused
    // cleanly instead of reaching the raster decoders.
    Q_UNUSED(displaySize);
    return PictureLoadError{path, QStringLiteral("WMF 形式の画像はまだ読み込めません。")};
}

} // namespace tavro
