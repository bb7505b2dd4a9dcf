// The HEIF loader on a file (HEIC, HEIF, AVIF), as placement uses it: decoded at a tile's
// size, from the thumbnail when the file has one large enough, within the program's
// budget; then whole, as an export takes it. Both sides run here: the loader, and the
// helper's service (what tavro-heif runs: libheif reading and decoding) in a thread at
// the other end of the same kind of socket, so the fuzzer sees into libheif and into
// the loader's reading of the helper's answers alike.
//
// Memory: the helper process is capped by the system at 256 MB above its base, more for
// a whole picture that was granted more; an allocation past the cap fails there and the
// file is refused. Here an allocation past 256 MB fails the same way (ASan's
// max_allocation_size_mb with allocator_may_return_null, below), so a file whose decoder
// asks for more is a refusal, not a finding. The peak check counts the loader's side
// alone: what the program itself holds for one file must stay within its 256 MB, while
// the helper's side is bounded by its cap.
#include "input_file.h"
#include "peak_memory.h"
#include "qt_for_fuzzing.h"

#include "codecs/heif_helpers.h"
#include "codecs/heif_picture_file.h"
#include "heif_service.h"

#include <QFile>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}

namespace {

// The helper's service in a thread of this process; ending it closes the socket, and the
// thread returns at its next read or write.
class HelperThread final : public tavro::HeifHelper
{
public:
    HelperThread()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            std::abort();
        socket_ = ends[0];
        thread_ = std::thread([end = ends[1]] {
            tavro::fuzz::PeakMemoryCheck::leaveThisThreadUncounted();
            tavro::heif_helper::serve(end, [](std::uint64_t) {});
            ::close(end);
        });
    }
    ~HelperThread() override
    {
        kill();
        ::close(socket_);
    }

    int socket() const override { return socket_; }
    void kill() override
    {
        if (!thread_.joinable())
            return;
        ::shutdown(socket_, SHUT_RDWR);
        thread_.join();
    }
    bool endedOverCap(QDeadlineTimer) override
    {
        kill();
        return false;
    }

private:
    int socket_ = -1;
    std::thread thread_;
};

class HelperThreads final : public tavro::HeifHelpers
{
public:
    HelperThreads() : HeifHelpers(tavro::HeifHelperOptions{}) {}

protected:
    std::unique_ptr<tavro::HeifHelper> start() override { return std::make_unique<HelperThread>(); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tavro::fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = tavro::fuzz::writeInputFile(data, size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();

    static HelperThreads helpers;
    const tavro::fuzz::PeakMemoryCheck check;
    tavro::DecodeBudget budget(tavro::kDecodesInFlightBytes);
    tavro::loadHeifPicture(file, path, QSize(320, 240), budget, helpers);
    // The same file whole, as an export takes it.
    tavro::loadHeifPicture(file, path, QSize(), budget, helpers);
    return 0;
}
