// The HEIF loader on a file (HEIC, HEIF, AVIF), as placement uses it: decoded at a tile's
// size, from the thumbnail when the file has one large enough, within the program's
// budget; then whole, as an export takes it. Both sides run here: the loader, and the
// helper's service (what tavro-heif runs: libheif reading and decoding) in a thread at
// the other end of the same kind of socket, so the fuzzer sees into libheif and into
// the loader's reading of the helper's answers alike.
//
// Memory: the helper process caps itself (256 MB above its base while it reads a file,
// the decode's grant while it decodes) and ends when an allocation passes the cap, and
// the loader refuses the file as too large. The helper thread here keeps the same count
// of what it holds, by the same allowances: an allocation past the cap closes its socket
// there and then, so the loader sees the helper end over its cap, as it would. (The
// allocation itself goes through, since a library's throwing allocation cannot fail here
// as it does in the capped process; libFuzzer's own limit of 2 GB an allocation still
// stands over it.) The peak check counts the loader's side alone: what the program
// holds for one file (this thread's allocations) must stay within its 256 MB, whatever
// the helper's threads hold.
#include "input_file.h"
#include "peak_memory.h"
#include "qt_for_fuzzing.h"

#include "codecs/heif_helpers.h"
#include "codecs/heif_picture_file.h"
#include "heif_helper_protocol.h"
#include "heif_service.h"

#include <QFile>

#include <sanitizer/allocator_interface.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace {

// What one helper thread holds, against its cap.
struct HelperMemory
{
    std::atomic<long long> held{0};
    std::atomic<long long> cap{0}; // 0: none yet
    std::atomic<bool> overCap{false};
    int socket = -1; // the helper's end
};

thread_local HelperMemory* helperMemory = nullptr;

void onMalloc(const volatile void*, std::size_t size)
{
    HelperMemory* memory = helperMemory;
    if (!memory)
        return;
    const long long now = memory->held.fetch_add((long long)size) + (long long)size;
    const long long cap = memory->cap.load();
    if (cap > 0 && now > cap && !memory->overCap.exchange(true))
        ::shutdown(memory->socket, SHUT_RDWR);
}

void onFree(const volatile void* pointer)
{
    if (HelperMemory* memory = helperMemory)
        memory->held.fetch_sub(
            (long long)__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

void capAt(HelperMemory& memory, std::uint64_t allowance)
{
    memory.cap = memory.held.load() + (long long)tavro::heif_helper::capAboveRest(allowance);
}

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
        memory_.socket = ends[1];
        thread_ = std::thread([memory = &memory_] {
            helperMemory = memory;
            capAt(*memory, 0);
            tavro::heif_helper::serve(memory->socket,
                                      [memory](std::uint64_t bytes) { capAt(*memory, bytes); });
            helperMemory = nullptr;
            ::close(memory->socket);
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
        return memory_.overCap;
    }

private:
    int socket_ = -1;
    HelperMemory memory_;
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
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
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
    const tavro::fuzz::PeakMemoryCheck check(tavro::fuzz::kPeakBytesPerInput,
                                             tavro::fuzz::PeakMemoryCheck::Threads::ThisOne);
    tavro::DecodeBudget budget(tavro::kDecodesInFlightBytes);
    tavro::loadHeifPicture(file, path, QSize(320, 240), budget, helpers);
    // The same file whole, as an export takes it.
    tavro::loadHeifPicture(file, path, QSize(), budget, helpers);
    return 0;
}
