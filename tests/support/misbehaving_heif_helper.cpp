// A HEIF helper that misbehaves as TAVRO_MISBEHAVIOUR says, for the loader's tests: it
// reads the loader's Open as the real one does, then stalls, dies, or answers what the
// protocol does not allow. Its process id is appended to the file TAVRO_HELPER_PIDS
// names, so a test can see whether it was ended.
#include "heif_helper_protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace tavro::heif_helper;

namespace {

bool readAll(void* into, std::size_t size)
{
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::recv(3, at, size, 0);
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

template <typename T> void put(const T& value)
{
    ::send(3, &value, sizeof value, MSG_NOSIGNAL);
}

// A primary picture of 64 x 48 without thumbnails, as a small photo describes itself.
void describeSmallPicture(std::uint32_t thumbnails = 0)
{
    put(Status::Ok);
    put(DescribedPicture{64, 48, 8, 8, 0, 0});
    put(std::uint32_t(0));
    put(thumbnails);
}

bool readDecodeRequest()
{
    std::uint32_t request = 0;
    std::uint32_t picture = 0;
    std::uint64_t allowance = 0;
    return readAll(&request, 4) && readAll(&picture, 4) && readAll(&allowance, 8);
}

} // namespace

int main()
{
    if (const char* pids = std::getenv("TAVRO_HELPER_PIDS")) {
        if (FILE* file = std::fopen(pids, "a")) {
            std::fprintf(file, "%d\n", int(getpid()));
            std::fclose(file);
        }
    }
    std::uint32_t request = 0;
    std::uint32_t maxSide = 0;
    std::uint64_t size = 0;
    if (!readAll(&request, 4) || !readAll(&maxSide, 4) || !readAll(&size, 8) || size > (1u << 20))
        return 1;
    std::vector<char> bytes(size);
    if (!readAll(bytes.data(), size))
        return 1;

    const char* what = std::getenv("TAVRO_MISBEHAVIOUR");
    const std::string misbehaviour = what ? what : "";
    if (misbehaviour == "stalls") {
        for (;;)
            ::pause();
    }
    if (misbehaviour == "crashes")
        std::abort();
    if (misbehaviour == "ends over its cap")
        _exit(kExitOverCap);
    if (misbehaviour == "answers an unknown status") {
        put(std::uint32_t(77));
    } else if (misbehaviour == "counts too many thumbnails") {
        describeSmallPicture(100000);
    } else if (misbehaviour == "decodes past the picture described") {
        describeSmallPicture();
        readDecodeRequest();
        put(Status::Ok);
        put(DecodedPixels{30000, 30000, 3});
    } else if (misbehaviour == "decodes with the wrong channels") {
        describeSmallPicture();
        readDecodeRequest();
        put(Status::Ok);
        put(DecodedPixels{64, 48, 4});
    } else if (misbehaviour == "breaks off in the pixels") {
        describeSmallPicture();
        readDecodeRequest();
        put(Status::Ok);
        put(DecodedPixels{64, 48, 3});
        const std::vector<char> half(64 * 24 * 3, 0);
        ::send(3, half.data(), half.size(), MSG_NOSIGNAL);
        return 0;
    } else if (misbehaviour == "sends a profile past its limit") {
        describeSmallPicture();
        readDecodeRequest();
        put(Status::Ok);
        put(DecodedPixels{64, 48, 3});
        const std::vector<char> pixels(64 * 48 * 3, 0);
        ::send(3, pixels.data(), pixels.size(), MSG_NOSIGNAL);
        put(ProfileKind::Icc);
        put(std::uint32_t(1) << 30);
    } else if (misbehaviour == "stalls in the decode") {
        describeSmallPicture();
        readDecodeRequest();
        for (;;)
            ::pause();
    }
    // Waits for the loader to end it, as an idle helper would.
    char ignored;
    while (::recv(3, &ignored, 1, 0) > 0) {
    }
    return 0;
}
