#pragma once

#include "services/services.h"

#include <QIODevice>

namespace tavro {

// A write-only device that hands every write on to a file being written as it is made,
// so that a writer of Qt's that wants a device (the PDF writer) streams into an atomic
// write without the whole file in memory.
class PieceSinkDevice : public QIODevice
{
public:
    explicit PieceSinkDevice(const FilePieceSink& sink) : sink_(sink)
    {
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }
    // False once a piece was refused: what was drawn after it is lost.
    bool allWritten() const { return allWritten_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        allWritten_ = allWritten_ && sink_(data, size);
        return allWritten_ ? size : -1;
    }

private:
    const FilePieceSink& sink_;
    bool allWritten_ = true;
};

} // namespace tavro
