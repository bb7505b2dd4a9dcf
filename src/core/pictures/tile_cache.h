#pragma once

#include <QImage>

#include <list>
#include <mutex>
#include <unordered_map>

namespace tavro {

// Decoded images of compact pictures (what tiles keep compressed), by picture serial; the
// least recently used go first once they take more than the bytes allowed. The one just
// kept always stays, however large. Any thread.
class TileCache
{
public:
    explicit TileCache(qint64 limitBytes) : limitBytes_(limitBytes) {}

    // The image held for the picture, now the most recently used; null when none is.
    QImage find(quint64 serial);
    bool holds(quint64 serial) const;
    // Recently: the most recently used. Ahead (decoded before it is drawn): the least,
    // so that it never pushes out a tile drawn.
    enum class Use
    {
        Recently,
        Ahead
    };
    void keep(quint64 serial, const QImage& image, Use use = Use::Recently);
    void setLimit(qint64 limitBytes);

    qint64 bytes() const;
    int count() const;

private:
    void shrink(); // under the lock

    struct Entry
    {
        quint64 serial;
        QImage image;
    };

    qint64 limitBytes_;
    mutable std::mutex mutex_;
    std::list<Entry> entries_; // least recently used first
    std::unordered_map<quint64, std::list<Entry>::iterator> bySerial_;
    qint64 bytes_ = 0;
};

} // namespace tavro
