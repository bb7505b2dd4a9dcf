#pragma once

#include <QString>

#include <tuple>

namespace tavro {

// What the picture store keeps a picture's larger renditions under and names when one
// arrives: the file of a picture decoded from one (every tile of the file shares its
// renditions), else that one picture. It is not the picture's source: two albums share
// the source "album" and never their renditions, so a source is never compared with it.
class RenditionKey
{
public:
    RenditionKey() = default; // of the empty picture

    static RenditionKey ofFile(const QString& path) { return RenditionKey(path, 0); }
    // `serial` tells apart pictures of one source made in memory; never 0.
    static RenditionKey ofPicture(const QString& source, quint64 serial)
    {
        return RenditionKey(source, serial);
    }

    bool isNull() const { return source_.isNull() && serial_ == 0; }
    // For messages and test output: the file, or the source and the picture's serial.
    QString toString() const
    {
        return serial_ == 0 ? source_ : source_ + u'#' + QString::number(serial_);
    }

    bool operator==(const RenditionKey&) const = default;
    bool operator<(const RenditionKey& other) const
    {
        return std::tie(source_, serial_) < std::tie(other.source_, other.serial_);
    }

private:
    RenditionKey(QString source, quint64 serial) : source_(std::move(source)), serial_(serial) {}

    QString source_;
    quint64 serial_ = 0;
};

} // namespace tavro
