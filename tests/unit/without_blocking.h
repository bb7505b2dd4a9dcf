#pragma once

// For tests of named pipes: whether a call returns instead of waiting for a writer.

#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <unistd.h>

// Runs `call` on a thread of its own. When it has not returned after a while it is
// blocked on the pipe at `fifo`: a writer opened and closed there sets it free, so the
// test can fail instead of hanging.
template <typename Call> bool returnsWithoutBlocking(const QString& fifo, Call call)
{
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return true;
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    result.wait();
    return false;
}
