#include "ico_writer.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

namespace {

constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;

} // namespace

bool writeIco(const QList<QImage>& images, const QString& path)
{
    QList<QByteArray> entries;
    QList<QByteArray> payloads;
    for (const QImage& image : images) {
        QByteArray single;
        QBuffer buffer(&single);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "ico").write(image))
            return false;
        const quint32 offset = qFromLittleEndian<quint32>(single.constData() + kHeaderSize + 12);
        entries.append(single.mid(kHeaderSize, kEntrySize));
        payloads.append(single.mid(offset));
    }

    QByteArray ico(kHeaderSize, '\0');
    qToLittleEndian<quint16>(1, ico.data() + 2);
    qToLittleEndian<quint16>(quint16(images.size()), ico.data() + 4);
    quint32 offset = quint32(kHeaderSize + kEntrySize * images.size());
    for (int i = 0; i < entries.size(); ++i) {
        QByteArray entry = entries[i];
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        ico.append(entry);
        offset += quint32(payloads[i].size());
    }
    for (const QByteArray& payload : payloads)
        ico.append(payload);

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}
