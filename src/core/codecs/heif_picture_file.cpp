#include "heif_picture_file.h"

#include "codecs/cost/heif_coded_frames.h"
#include "codecs/heif_library.h"
#include "codecs/picture_file_bytes.h"
#include "codecs/srgb_conversion.h"

#include <QColorSpace>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <vector>

namespace tavro {

namespace {

constexpr QByteArrayView kHeifBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                          "hevx", "mif1", "msf1", "avif", "avis"};

bool isAvifBrand(QByteArrayView brand)
{
    return brand == "avif" || brand == "avis";
}

// The file's brands: its major brand first, then those it says it is compatible with.
std::vector<QByteArrayView> brandsOf(QByteArrayView head)
{
    std::vector<QByteArrayView> brands;
    if (head.size() < 16 || head.sliced(4, 4) != "ftyp")
        return brands;
    const qsizetype boxEnd = std::min<qsizetype>(qFromBigEndian<quint32>(head.data()), head.size());
    brands.push_back(head.sliced(8, 4));
    for (qsizetype at = 16; at + 4 <= boxEnd; at += 4)
        brands.push_back(head.sliced(at, 4));
    return brands;
}

// What the user knows the file as, for a message: AVIF when it names AV1's brands and
// none of HEVC's, whichever brand comes first.
QString typeName(QByteArrayView head)
{
    const auto brands = brandsOf(head);
    const auto isHevcBrand = [](QByteArrayView brand) { return brand.startsWith("he"); };
    const bool avif = std::any_of(brands.begin(), brands.end(), isAvifBrand) &&
                      std::none_of(brands.begin(), brands.end(), isHevcBrand);
    return avif ? QStringLiteral("AVIF") : QStringLiteral("HEIC");
}

// Only called once `heifLibrary` has been found.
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

QSize sizeOf(const heif_image_handle* handle)
{
    return QSize(lib().heif_image_handle_get_width(handle),
                 lib().heif_image_handle_get_height(handle));
}

qint64 pixels(QSize size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
}

// The smallest thumbnail that covers `wanted` in the picture's proportions, if any.
Handle coveringThumbnail(const heif_image_handle* primary, QSize natural, QSize wanted)
{
    const int count = std::clamp(lib().heif_image_handle_get_number_of_thumbnails(primary), 0, 16);
    std::vector<heif_item_id> ids(size_t(count), 0);
    lib().heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    Handle best;
    for (const heif_item_id id : ids) {
        heif_image_handle* found = nullptr;
        if (lib().heif_image_handle_get_thumbnail(primary, id, &found).code != heif_error_Ok)
            continue;
        Handle thumbnail(found);
        const QSize size = sizeOf(found);
        if (copyCovers(size, natural, wanted) &&
            (!best || pixels(size) < pixels(sizeOf(best.get()))))
            best = std::move(thumbnail);
    }
    return best;
}

// What decoding `handle` at its size and scaling it to `decodeSize` holds at its peak.
// The chroma layout is not known before the decode, so the planes count three samples a
// pixel (two bytes each past 8 bits) and an alpha plane. The decoder holds its frame and
// a filtered copy while the planes are copied out of it; then the planes and the
// interleaved 8-bit picture made of them (through 16-bit samples past 8 bits) are held
// together; then the scaled copy and its conversion.
qint64 heifDecodeBytes(const heif_image_handle* handle, QSize decodeSize)
{
    const int bits = std::max(lib().heif_image_handle_get_luma_bits_per_pixel(handle),
                              lib().heif_image_handle_get_chroma_bits_per_pixel(handle));
    const bool alpha = lib().heif_image_handle_has_alpha_channel(handle);
    const qint64 planes = (alpha ? 4 : 3) * (bits > 8 ? 2 : 1);
    const qint64 interleaved = (alpha ? 4 : 3) + (bits > 8 ? 8 : 0);
    const qint64 perPixel = std::max(3 * planes, planes + interleaved);
    return perPixel * pixels(sizeOf(handle)) + 2 * 4 * pixels(decodeSize);
}

// The colour space the file declares for its pixels, invalid when it declares none
// or sRGB's own.
QColorSpace declaredColourSpace(const heif_image_handle* handle)
{
    switch (lib().heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_rICC:
    case heif_color_profile_type_prof: {
        const size_t size = lib().heif_image_handle_get_raw_color_profile_size(handle);
        if (size == 0 || size > size_t(4) << 20)
            return {};
        QByteArray icc(qsizetype(size), Qt::Uninitialized);
        if (lib().heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (lib().heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok)
            return {};
        const auto primaries = nclx->color_primaries;
        lib().heif_nclx_color_profile_free(nclx);
        // Phones write Display P3 so; other primaries are taken as sRGB's.
        if (primaries == heif_color_primaries_SMPTE_EG_432_1)
            return QColorSpace(QColorSpace::DisplayP3);
        return {};
    }
    default:
        return {};
    }
}

// Whether the frames the file's coded pictures announce to their decoders fit within
// the largest picture it declares (with room for the blocks a codec rounds up to). A
// decoder allocates by its own header's numbers, before a pixel of it is checked
// against the picture it belongs to.
bool codedFramesFit(heif_context* context, QByteArrayView file)
{
    const QSize coded = largestCodedFrame(file);
    if (coded.isEmpty())
        return true;
    const int count = std::clamp(lib().heif_context_get_number_of_top_level_images(context), 0, 64);
    std::vector<heif_item_id> ids(size_t(count), 0);
    lib().heif_context_get_list_of_top_level_image_IDs(context, ids.data(), count);
    constexpr int kBlockRoom = 64;
    qint64 largest = 0;
    for (const heif_item_id id : ids) {
        heif_image_handle* found = nullptr;
        if (lib().heif_context_get_image_handle(context, id, &found).code != heif_error_Ok)
            continue;
        const Handle image(found);
        // The stored size and the size as shown (turned, cropped) each on its own: the
        // two merged side by side would make a long thin picture turned a quarter count
        // as a square.
        const QSize stored(lib().heif_image_handle_get_ispe_width(found),
                           lib().heif_image_handle_get_ispe_height(found));
        for (const QSize declared : {stored, sizeOf(found)})
            largest = std::max(largest, qint64(std::max(declared.width(), 0) + kBlockRoom) *
                                            (std::max(declared.height(), 0) + kBlockRoom));
    }
    return pixels(coded) <= largest;
}

struct Decoded
{
    QImage image;
    QSize naturalSize;
    QString error;
};

QString reasonFor(const heif_error& error, QByteArrayView head)
{
    if (error.code == heif_error_Unsupported_feature &&
        error.subcode == heif_suberror_Unsupported_codec) {
        // The library that brings the file's decoder; libheif itself when that decoder is
        // there and the picture is coded otherwise.
        const QString type = typeName(head);
        const bool avif = type == QLatin1String("AVIF");
        const bool present =
            lib().heif_have_decoder_for_format(avif ? heif_compression_AV1 : heif_compression_HEVC);
        return load_error::decoderMissing(type, present ? QStringLiteral("libheif")
                                                : avif  ? QStringLiteral("libdav1d")
                                                        : QStringLiteral("libde265"));
    }
    if (error.code == heif_error_Memory_allocation_error)
        return load_error::tooLarge();
    return load_error::damagedPicture();
}

// The decoded pixels as a picture that owns them.
QImage wrapped(Image image, bool alpha, bool premultiplied)
{
    int stride = 0;
    const uint8_t* data =
        lib().heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = lib().heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = lib().heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!data || width <= 0 || height <= 0 || stride < width * (alpha ? 4 : 3))
        return {};
    const QImage::Format format = !alpha          ? QImage::Format_RGB888
                                  : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                  : QImage::Format_RGBA8888;
    heif_image* owned = image.release();
    return QImage(
        data, width, height, stride, format,
        [](void* held) { lib().heif_image_release(static_cast<heif_image*>(held)); }, owned);
}

Decoded decodeFile(QFile& file, QSize displaySize, DecodeBudget& budget)
{
    PictureFileBytes read = readPictureFileBytes(file, budget);
    if (!read.error.isEmpty())
        return {{}, {}, read.error};
    const QByteArray bytes = std::move(read.bytes);
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 64));

    if (!heifLibrary())
        return {{}, {}, load_error::decoderMissing(typeName(head), QStringLiteral("libheif"))};
    Context context(lib().heif_context_alloc());
    if (!context)
        return {{}, {}, load_error::tooLarge()};
    lib().heif_context_set_maximum_image_size_limit(context.get(), kMaxPictureSide);
    // The pictures of a collage are decoded side by side already; one thread each keeps
    // a decode's memory to what its cost counts.
    lib().heif_context_set_max_decoding_threads(context.get(), 0);
    heif_error error = lib().heif_context_read_from_memory_without_copy(
        context.get(), bytes.constData(), size_t(bytes.size()), nullptr);
    if (error.code != heif_error_Ok)
        return {{},
                {},
                error.code == heif_error_Unsupported_filetype ? load_error::notAPicture()
                                                              : reasonFor(error, head)};
    heif_image_handle* found = nullptr;
    error = lib().heif_context_get_primary_image_handle(context.get(), &found);
    if (error.code != heif_error_Ok)
        return {{}, {}, reasonFor(error, head)};
    const Handle primary(found);

    // The size after the file's turns and crop, as the picture is shown.
    const QSize naturalSize = sizeOf(primary.get());
    if (naturalSize.isEmpty())
        return {{}, {}, load_error::damagedPicture()};
    if (exceedsPictureLimits(naturalSize) || !codedFramesFit(context.get(), bytes))
        return {{}, naturalSize, load_error::tooLarge()};

    const QSize decodeSize = coveringSize(naturalSize, displaySize);
    const bool wholePicture = decodeSize == naturalSize;
    const Handle thumbnail =
        wholePicture ? Handle() : coveringThumbnail(primary.get(), naturalSize, decodeSize);
    const heif_image_handle* source = thumbnail ? thumbnail.get() : primary.get();
    const qint64 cost = heifDecodeBytes(source, decodeSize);
    if (cost > (wholePicture ? decode_limits::FullBytes : decode_limits::DisplayBytes) ||
        (wholePicture && pixels(naturalSize) > decode_limits::FullPixels))
        return {{}, naturalSize, load_error::tooLarge()};
    // The file's bytes stay held beside the decode.
    read.holding.release();
    const DecodeBudget::Grant grant = budget.acquire(cost + bytes.size());

    const bool alpha = lib().heif_image_handle_has_alpha_channel(source);
    const std::unique_ptr<heif_decoding_options, OptionsDeleter> options(
        lib().heif_decoding_options_alloc());
    options->convert_hdr_to_8bit = 1;
    heif_image* decodedImage = nullptr;
    error = lib().heif_decode_image(
        source, &decodedImage, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    if (error.code != heif_error_Ok)
        return {{}, naturalSize, reasonFor(error, head)};
    QImage image = wrapped(Image(decodedImage), alpha,
                           alpha && lib().heif_image_handle_is_premultiplied_alpha(source));
    if (image.isNull())
        return {{}, naturalSize, load_error::damagedPicture()};
    if (image.size() != decodeSize)
        image = image.scaled(decodeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A thumbnail may leave its profile to the picture it stands for.
    QColorSpace space = declaredColourSpace(source);
    if (!space.isValid() && thumbnail)
        space = declaredColourSpace(primary.get());
    if (space.isValid()) {
        image.setColorSpace(space);
        convertToSrgb(image);
    }
    return {std::move(image), naturalSize, {}};
}

} // namespace

bool looksLikeHeif(QByteArrayView head)
{
    const auto known = [](QByteArrayView brand) {
        return std::find(std::begin(kHeifBrands), std::end(kHeifBrands), brand) !=
               std::end(kHeifBrands);
    };
    const auto brands = brandsOf(head);
    return std::any_of(brands.begin(), brands.end(), known);
}

PictureLoadResult loadHeifPicture(QFile& file, const QString& path, QSize displaySize,
                                  DecodeBudget& budget)
{
    Decoded decoded = decodeFile(file, displaySize, budget);
    if (decoded.image.isNull())
        return PictureLoadError{path, decoded.error};
    return Picture::fromFile(decoded.image, decoded.naturalSize, path);
}

} // namespace tavro
