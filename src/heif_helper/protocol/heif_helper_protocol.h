#pragma once

// What the HEIF loader and its helper process say to each other over their socket. Both
// ends are built together and run on one machine: numbers go in the machine's own byte
// order, 32 or 64 bits wide as written. Every answer is outside input to the loader.
//
//   loader: Open, the largest side a picture may have (32 bits), the file's size (64
//           bits), the file's bytes
//   helper: a status; when Ok, the primary picture, the file's top-level pictures
//           (a count, then each as TopLevelPicture), its thumbnails (a count, then each
//           as DescribedPicture); when UnsupportedCodec, whether the HEVC and the AV1
//           decoders are there (two 32-bit flags)
//   loader: Decode, the picture (0 the primary, k the k-th thumbnail), the bytes the
//           decode may allocate (64 bits); or Drop, when the picture is refused
//   helper: a status; when Ok, a DecodedPixels header, its rows packed, then two colour
//           profiles: the decoded picture's own and its primary's (for a thumbnail)
//
// A profile is its kind (32 bits), then for Icc a size (32 bits) and the bytes, for
// Nclx the colour primaries (32 bits). After an answer the helper waits for the next
// Open; an end of input ends it.

#include <cstdint>

namespace tavro::heif_helper {

enum class Request : std::uint32_t
{
    Open = 0x4f50454e,
    Decode = 0x4445434f,
    Drop = 0x44524f50
};

enum class Status : std::uint32_t
{
    Ok = 0,
    NotAPicture = 1,
    Damaged = 2,
    TooLarge = 3,
    UnsupportedCodec = 4,
    LibraryMissing = 5
};

struct DescribedPicture
{
    std::int32_t width = 0; // as shown: turned and cropped
    std::int32_t height = 0;
    std::int32_t lumaBits = 0;
    std::int32_t chromaBits = 0;
    std::int32_t alpha = 0;
    std::int32_t premultiplied = 0;
};

struct TopLevelPicture
{
    std::int32_t storedWidth = 0; // as its image property declares it
    std::int32_t storedHeight = 0;
    std::int32_t width = 0; // as shown
    std::int32_t height = 0;
};

struct DecodedPixels
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t channels = 0; // 3: RGB, 4: RGBA, 8 bits each
};

enum class ProfileKind : std::uint32_t
{
    None = 0,
    Icc = 1,
    Nclx = 2
};

// What the helper sends at most, so that the loader can refuse more unread.
inline constexpr std::uint32_t kMaxTopLevelPictures = 64;
inline constexpr std::uint32_t kMaxThumbnails = 16;
inline constexpr std::uint32_t kMaxProfileBytes = std::uint32_t(4) << 20;
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t(128) << 20;

// What one picture file may cost the helper above what it holds at rest: its cap while
// it reads a file, and the least a decode is allowed.
inline constexpr std::uint64_t kFileCostBytes = std::uint64_t(256) << 20;

// What the helper may hold above its base under a decode's allowance: the allowance, or
// what a file may cost while no decode runs (0).
constexpr std::uint64_t capAboveRest(std::uint64_t allowance)
{
    return allowance > 0 ? allowance : kFileCostBytes;
}

// How the helper ends when a decode's allocations pass its cap where no error could be
// answered (an allocation that throws, or one seen past the cap in checked builds).
inline constexpr int kExitOverCap = 3;

} // namespace tavro::heif_helper
