/*
 * Runs the helper's side of the loader conversation over a blocking socket. serve reads each Open
 * and the file's bytes. answerFile has libheif parse them, sends the primary, the top-level
 * pictures and the thumbnails, then waits for Decode or Drop. answerDecode sends the pixels and
 * the colour profiles. Every false return travels up to serve, which ends the session. libheif
 * objects sit in unique_ptrs whose deleters call through the loaded library, so each is released
 * on every return path.
 */
#include "heif_service.h"

#include "heif_helper_protocol.h"
#include "heif_library.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace tavro::heif_helper {
namespace {

// The loader's end of the conversation; a failed read or write ends it.
class Socket
{
public:
    explicit Socket(int fd) : fd_(fd) {}

    bool read(void* into, std::size_t size)
    {
        auto* at = static_cast<char*>(into);
        return whole(size, [&](std::size_t done, std::size_t left) {
            return ::recv(fd_, at + done, left, 0);
        });
    }

    // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE,
    // so a departed loader ends the loop rather than the process.
    bool write(const void* from, std::size_t size)
    {
        const auto* at = static_cast<const char*>(from);
        return whole(size, [&](std::size_t done, std::size_t left) {
            return ::send(fd_, at + done, left, MSG_NOSIGNAL);
        });
    }

    template <typename T> bool read(T& value) { return read(&value, sizeof value); }
    template <typename T> bool write(const T& value) { return write(&value, sizeof value); }

private:
    // Moves `size` bytes by `step(done, left)`, a blocking send or receive.
    template <typename Step> static bool whole(std::size_t size, Step step)
    {
        // A short transfer loops for the rest: with 10 bytes wanted and 6 moved, it goes on with
        // done 6 and left 4. An interrupted call retries, while 0 (peer closed) or any other error
        // fails.
        for (std::size_t done = 0; done < size;) {
            const ssize_t moved = step(done, size - done);
            if (moved < 0 && errno == EINTR)
                continue;
            if (moved <= 0)
                return false;
            done += std::size_t(moved);
        }
        return true;
    }

    int fd_;
};

// Only reached after answerFile has found the library, so the pointer is non-null; every deleter
// below depends on that too.
const HeifLibrary& lib()
{
    return *heifLibrary();
}

struct ContextDeleter
{
    void operator()(heif_context* context) const { lib().heif_context_free(context); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle* handle) const { lib().heif_image_handle_release(handle); }
};
struct ImageDeleter
{
    void operator()(heif_image* image) const { lib().heif_image_release(image); }
};
struct OptionsDeleter
{
    void operator()(heif_decoding_options* options) const
    {
        lib().heif_decoding_options_free(options);
    }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;
using Options = std::unique_ptr<heif_decoding_options, OptionsDeleter>;

// Maps a libheif error to the loader's status: a missing codec is UnsupportedCodec, an allocation
// failure is TooLarge, and anything else is Damaged.
Status statusOf(const heif_error& error)
{
    if (error.code == heif_error_Unsupported_feature &&
        error.subcode == heif_suberror_Unsupported_codec)
        return Status::UnsupportedCodec;
    if (error.code == heif_error_Memory_allocation_error)
        return Status::TooLarge;
    return Status::Damaged;
}

bool answerFailure(Socket& socket, Status status)
{
    // Returns false only when the socket fails, so a refused file keeps the session going and the
    // helper waits for the next Open.
    if (!socket.write(status))
        return false;
    if (status != Status::UnsupportedCodec)
        return true;
    // After UnsupportedCodec the loader gets two 32-bit flags, each 1 where libheif has a decoder
    // for that format.
    const std::uint32_t hevc = lib().heif_have_decoder_for_format(heif_compression_HEVC) ? 1 : 0;
    const std::uint32_t av1 = lib().heif_have_decoder_for_format(heif_compression_AV1) ? 1 : 0;
    return socket.write(hevc) && socket.write(av1);
}

DescribedPicture described(const heif_image_handle* handle)
{
    DescribedPicture picture;
    picture.width = lib().heif_image_handle_get_width(handle);
    picture.height = lib().heif_image_handle_get_height(handle);
    picture.lumaBits = lib().heif_image_handle_get_luma_bits_per_pixel(handle);
    picture.chromaBits = lib().heif_image_handle_get_chroma_bits_per_pixel(handle);
    picture.alpha = lib().heif_image_handle_has_alpha_channel(handle) ? 1 : 0;
    picture.premultiplied =
        picture.alpha && lib().heif_image_handle_is_premultiplied_alpha(handle) ? 1 : 0;
    return picture;
}

// Every top-level picture's declared and shown size: the loader weighs the frames the
// file announces to its decoders against them.
bool writeTopLevelPictures(Socket& socket, heif_context* context)
{
    // A negative count becomes 0 and a large one is cut to kMaxTopLevelPictures, so a file
    // announcing 100 pictures has only 64 listed, keeping the answer within what the loader
    // accepts.
    const int count = std::clamp(lib().heif_context_get_number_of_top_level_images(context), 0,
                                 int(kMaxTopLevelPictures));
    std::vector<heif_item_id> ids(std::size_t(count), 0);
    lib().heif_context_get_list_of_top_level_image_IDs(context, ids.data(), count);
    std::vector<TopLevelPicture> pictures;
    for (const heif_item_id id : ids) {
        heif_image_handle* found = nullptr;
        // A picture whose handle fails is left out, so the count sent is that of the pictures
        // written, not the one announced.
        if (lib().heif_context_get_image_handle(context, id, &found).code != heif_error_Ok)
            continue;
        const Handle image(found);
        pictures.push_back({lib().heif_image_handle_get_ispe_width(found),
                            lib().heif_image_handle_get_ispe_height(found),
                            lib().heif_image_handle_get_width(found),
                            lib().heif_image_handle_get_height(found)});
    }
    const auto written = std::uint32_t(pictures.size());
    return socket.write(written) &&
           socket.write(pictures.data(), pictures.size() * sizeof(TopLevelPicture));
}

std::vector<Handle> thumbnailsOf(const heif_image_handle* primary)
{
    const int count = std::clamp(lib().heif_image_handle_get_number_of_thumbnails(primary), 0,
                                 int(kMaxThumbnails));
    std::vector<heif_item_id> ids(std::size_t(count), 0);
    lib().heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    std::vector<Handle> thumbnails;
    for (const heif_item_id id : ids) {
        heif_image_handle* found = nullptr;
        // Only thumbnails that open are kept; a thumbnail's position in this vector, counted from
        // 1, is the picture number the loader sends back.
        if (lib().heif_image_handle_get_thumbnail(primary, id, &found).code == heif_error_Ok)
            thumbnails.emplace_back(found);
    }
    return thumbnails;
}

bool writeProfile(Socket& socket, const heif_image_handle* handle)
{
    // A null handle, passed for the primary when the decoded picture is the primary itself, writes
    // ProfileKind::None.
    switch (handle ? lib().heif_image_handle_get_color_profile_type(handle)
                   : heif_color_profile_type_not_present) {
    case heif_color_profile_type_rICC:
    case heif_color_profile_type_prof: {
        const std::size_t size = lib().heif_image_handle_get_raw_color_profile_size(handle);
        // A size of 0, or one above kMaxProfileBytes, leaves the vector empty; an empty or
        // unreadable profile falls through to None.
        std::vector<char> icc(size > 0 && size <= kMaxProfileBytes ? size : 0);
        if (icc.empty() ||
            lib().heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            break;
        const auto bytes = std::uint32_t(icc.size());
        return socket.write(ProfileKind::Icc) && socket.write(bytes) &&
               socket.write(icc.data(), icc.size());
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (lib().heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok)
            break;
        const auto primaries = std::uint32_t(nclx->color_primaries);
        lib().heif_nclx_color_profile_free(nclx);
        return socket.write(ProfileKind::Nclx) && socket.write(primaries);
    }
    default:
        break;
    }
    return socket.write(ProfileKind::None);
}

// Decodes `source` within `allowance` bytes and sends its pixels and the profiles.
bool answerDecode(Socket& socket, const heif_image_handle* source, const heif_image_handle* primary,
                  std::uint64_t allowance, const DecodeAllowance& allow)
{
    // Alpha decides both the chroma (interleaved RGBA or RGB) and the channel count sent (4 or 3).
    const bool alpha = lib().heif_image_handle_has_alpha_channel(source);
    Image image;
    heif_error error{heif_error_Ok, heif_suberror_Unspecified, ""};
    {
        // The cap is raised only around the decode. In the helper's main, allow(n) sets the cap to
        // what is held now plus n, and allow(0) sets it back to kFileCostBytes above what is held
        // then, decoded image included.
        allow(allowance);
        const Options options(lib().heif_decoding_options_alloc());
        if (!options)
            error.code = heif_error_Memory_allocation_error;
        else {
            // Pictures with more than 8 bits per channel come out as 8, the only depth
            // DecodedPixels carries.
            options->convert_hdr_to_8bit = 1;
            heif_image* decoded = nullptr;
            error = lib().heif_decode_image(
                source, &decoded, heif_colorspace_RGB,
                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
            image.reset(decoded);
        }
        allow(0);
    }
    if (error.code != heif_error_Ok || !image)
        return answerFailure(socket,
                             error.code != heif_error_Ok ? statusOf(error) : Status::Damaged);
    int stride = 0;
    const uint8_t* data =
        lib().heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    DecodedPixels pixels;
    pixels.width = lib().heif_image_get_width(image.get(), heif_channel_interleaved);
    pixels.height = lib().heif_image_get_height(image.get(), heif_channel_interleaved);
    pixels.channels = alpha ? 4 : 3;
    // This is the packed row length: 100 RGBA pixels make 400 bytes. A stride below it is answered
    // as Damaged.
    const std::size_t row = std::size_t(std::max(pixels.width, 0)) * std::size_t(pixels.channels);
    if (!data || pixels.width <= 0 || pixels.height <= 0 || std::size_t(stride) < row)
        return answerFailure(socket, Status::Damaged);
    if (!socket.write(Status::Ok) || !socket.write(pixels))
        return false;
    // Rows already packed go out in one write; padded rows, such as a stride of 416 for a 400-byte
    // row, go one by one without their padding.
    if (std::size_t(stride) == row) {
        if (!socket.write(data, row * std::size_t(pixels.height)))
            return false;
    } else {
        for (int y = 0; y < pixels.height; ++y)
            if (!socket.write(data + std::size_t(y) * std::size_t(stride), row))
                return false;
    }
    // When the source is the primary, the primary's profile is sent as None, so the loader always
    // reads two profiles.
    return writeProfile(socket, source) &&
           writeProfile(socket, source == primary ? nullptr : primary);
}

// One file, from its Open to the answer of its decode or its drop.
bool answerFile(Socket& socket, const std::vector<char>& bytes, int maxSide,
                const DecodeAllowance& allow)
{
    // Without libheif the answer is LibraryMissing alone, and the session goes on.
    if (!heifLibrary())
        return socket.write(Status::LibraryMissing);
    const Context context(lib().heif_context_alloc());
    if (!context)
        return answerFailure(socket, Status::TooLarge);
    lib().heif_context_set_maximum_image_size_limit(context.get(), maxSide);
    // The loader's decodes run side by side already; one thread each keeps a decode's
    // memory to what its cost counts.
    lib().heif_context_set_max_decoding_threads(context.get(), 0);
    // libheif reads the bytes in place, so `bytes` must outlive `context`; it does, because serve
    // holds it for the whole call.
    heif_error error = lib().heif_context_read_from_memory_without_copy(context.get(), bytes.data(),
                                                                        bytes.size(), nullptr);
    // A file libheif does not recognise is NotAPicture; other read errors map through statusOf.
    if (error.code != heif_error_Ok)
        return answerFailure(socket, error.code == heif_error_Unsupported_filetype
                                         ? Status::NotAPicture
                                         : statusOf(error));
    heif_image_handle* found = nullptr;
    error = lib().heif_context_get_primary_image_handle(context.get(), &found);
    if (error.code != heif_error_Ok)
        return answerFailure(socket, statusOf(error));
    const Handle primary(found);
    // The thumbnails are opened before anything is sent, so that the count written matches the
    // handles the loader later chooses by number.
    const std::vector<Handle> thumbnails = thumbnailsOf(primary.get());

    if (!socket.write(Status::Ok) || !socket.write(described(primary.get())) ||
        !writeTopLevelPictures(socket, context.get()))
        return false;
    const auto thumbnailCount = std::uint32_t(thumbnails.size());
    if (!socket.write(thumbnailCount))
        return false;
    for (const Handle& thumbnail : thumbnails)
        if (!socket.write(described(thumbnail.get())))
            return false;

    Request request{};
    if (!socket.read(request))
        return false;
    // Drop ends this file with true, leaving serve to wait for the next Open.
    if (request == Request::Drop)
        return true;
    std::uint32_t picture = 0;
    std::uint64_t allowance = 0;
    // A request that is neither Drop nor Decode, or a picture number past the thumbnails, ends the
    // session; with 2 thumbnails, the numbers 0, 1 and 2 are accepted.
    if (request != Request::Decode || !socket.read(picture) || !socket.read(allowance) ||
        picture > thumbnails.size())
        return false;
    const heif_image_handle* source = picture == 0 ? primary.get() : thumbnails[picture - 1].get();
    return answerDecode(socket, source, primary.get(), allowance, allow);
}

} // namespace

void serve(int fd, const DecodeAllowance& allow)
{
    Socket socket(fd);
    for (;;) {
        Request request{};
        std::uint32_t maxSide = 0;
        std::uint64_t size = 0;
        // Any other request, a zero size or a size above kMaxFileBytes ends the session without an
        // answer.
        if (!socket.read(request) || request != Request::Open || !socket.read(maxSide) ||
            !socket.read(size) || size == 0 || size > kMaxFileBytes)
            return;
        std::vector<char> bytes;
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc&) {
            return;
        }
        // maxSide is cut to 2^30 before it becomes an int, so a value such as 4000000000 cannot
        // turn negative.
        if (!socket.read(bytes.data(), bytes.size()) ||
            !answerFile(socket, bytes, int(std::min<std::uint32_t>(maxSide, 1u << 30)), allow))
            return;
    }
}

} // namespace tavro::heif_helper
