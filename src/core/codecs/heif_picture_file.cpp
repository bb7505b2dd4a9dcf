#include "heif_picture_file.h"

#include "codecs/cost/heif_coded_frames.h"
#include "codecs/heif_helpers.h"
#include "codecs/picture_file_bytes.h"
#include "codecs/srgb_conversion.h"
#include "heif_helper_protocol.h"

#include <QColorSpace>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <optional>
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

using heif_helper::DecodedPixels;
using heif_helper::DescribedPicture;
using heif_helper::ProfileKind;
using heif_helper::Request;
using heif_helper::Status;
using heif_helper::TopLevelPicture;

QSize sizeOf(const DescribedPicture& picture)
{
    return QSize(picture.width, picture.height);
}

qint64 pixels(QSize size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
}

// What the helper read of a file: its primary picture, the pictures at its top level
// and the primary's thumbnails.
struct FileDescription
{
    DescribedPicture primary;
    std::vector<TopLevelPicture> topLevel;
    std::vector<DescribedPicture> thumbnails;
};

// The smallest thumbnail that covers `wanted` in the picture's proportions: its number
// for the helper (1 the first), 0 when none does.
quint32 coveringThumbnail(const FileDescription& file, QSize natural, QSize wanted)
{
    quint32 best = 0;
    for (size_t k = 0; k < file.thumbnails.size(); ++k) {
        const QSize size = sizeOf(file.thumbnails[k]);
        if (copyCovers(size, natural, wanted) &&
            (best == 0 || pixels(size) < pixels(sizeOf(file.thumbnails[best - 1]))))
            best = quint32(k + 1);
    }
    return best;
}

// What decoding `picture` at its size and scaling it to `decodeSize` holds at its peak.
// The chroma layout is not known before the decode, so the planes count three samples a
// pixel (two bytes each past 8 bits) and an alpha plane. The decoder holds its frame and
// a filtered copy while the planes are copied out of it; then the planes and the
// interleaved 8-bit picture made of them (through 16-bit samples past 8 bits) are held
// together; then the scaled copy and its conversion.
qint64 heifDecodeBytes(const DescribedPicture& picture, QSize decodeSize)
{
    const int bits = std::max(picture.lumaBits, picture.chromaBits);
    const bool alpha = picture.alpha != 0;
    const qint64 planes = (alpha ? 4 : 3) * (bits > 8 ? 2 : 1);
    const qint64 interleaved = (alpha ? 4 : 3) + (bits > 8 ? 8 : 0);
    const qint64 perPixel = std::max(3 * planes, planes + interleaved);
    return perPixel * pixels(sizeOf(picture)) + 2 * 4 * pixels(decodeSize);
}

// Whether the frames the file's coded pictures announce to their decoders fit within
// the largest picture it declares (with room for the blocks a codec rounds up to). A
// decoder allocates by its own header's numbers, before a pixel of it is checked
// against the picture it belongs to. The helper's cap bounds what gets past this; most
// hostile files are refused here without a decode.
bool codedFramesFit(const std::vector<TopLevelPicture>& pictures, QByteArrayView file)
{
    const QSize coded = largestCodedFrame(file);
    if (coded.isEmpty())
        return true;
    constexpr int kBlockRoom = 64;
    qint64 largest = 0;
    for (const TopLevelPicture& picture : pictures) {
        // The stored size and the size as shown (turned, cropped) each on its own: the
        // two merged side by side would make a long thin picture turned a quarter count
        // as a square.
        for (const QSize declared : {QSize(picture.storedWidth, picture.storedHeight),
                                     QSize(picture.width, picture.height)})
            largest = std::max(largest, qint64(std::max(declared.width(), 0) + kBlockRoom) *
                                            (std::max(declared.height(), 0) + kBlockRoom));
    }
    return pixels(coded) <= largest;
}

// A colour profile as the helper sent it.
struct Profile
{
    ProfileKind kind = ProfileKind::None;
    QByteArray icc;
    quint32 primaries = 0;
};

// The colour space the profile declares for the pixels, invalid when it declares none
// or sRGB's own.
QColorSpace colourSpaceOf(const Profile& profile)
{
    switch (profile.kind) {
    case ProfileKind::Icc:
        return QColorSpace::fromIccProfile(profile.icc);
    case ProfileKind::Nclx:
        // Phones write Display P3 so (colour primaries 12); others are taken as sRGB's.
        return profile.primaries == 12 ? QColorSpace(QColorSpace::DisplayP3) : QColorSpace();
    default:
        return {};
    }
}

struct Decoded
{
    QImage image;
    QSize naturalSize;
    QString error;
};

// One file's conversation with a helper. Every number the helper sends is checked
// before it is used: it is outside input too.
class Conversation
{
public:
    Conversation(HeifHelpers& helpers, const std::atomic<bool>* cancelled, QByteArrayView head)
        : helpers_(helpers), cancelled_(cancelled), head_(head)
    {
    }
    ~Conversation()
    {
        // A helper whose answer was not read to its end is out of step: ended.
        if (helper_ && inStep_)
            helpers_.giveBack(std::move(helper_));
    }

    // Sends the file; false (with `error`) when no helper takes it.
    bool open(const QByteArray& bytes)
    {
        // A helper kept idle may have ended since; a fresh one is tried once more.
        for (const bool fresh : {false, true}) {
            helper_ = helpers_.take(fresh);
            if (!helper_) {
                error = load_error::decoderMissing(typeName(head_), QStringLiteral("tavro-heif"));
                return false;
            }
            startClock();
            const quint32 maxSide = kMaxPictureSide;
            const auto size = quint64(bytes.size());
            if (channel_->write(Request::Open) && channel_->write(maxSide) &&
                channel_->write(size) && channel_->write(bytes.constData(), bytes.size()))
                return true;
            if (channel_->failure() != HeifHelperChannel::Failure::Closed)
                break;
        }
        return brokenOff();
    }

    // The helper's reading of the file; false (with `error`) when it refused it.
    bool describe(FileDescription& file)
    {
        if (!answered())
            return false;
        quint32 topLevel = 0;
        quint32 thumbnails = 0;
        if (!channel_->read(file.primary) || !channel_->read(topLevel))
            return brokenOff();
        if (topLevel > heif_helper::kMaxTopLevelPictures)
            return malformed();
        file.topLevel.resize(topLevel);
        if (!channel_->read(file.topLevel.data(), qint64(topLevel) * sizeof(TopLevelPicture)) ||
            !channel_->read(thumbnails))
            return brokenOff();
        if (thumbnails > heif_helper::kMaxThumbnails)
            return malformed();
        file.thumbnails.resize(thumbnails);
        if (!channel_->read(file.thumbnails.data(), qint64(thumbnails) * sizeof(DescribedPicture)))
            return brokenOff();
        inStep_ = true;
        return true;
    }

    // Ends the file without decoding it, the helper kept for the next.
    void drop() { inStep_ = channel_->write(Request::Drop); }

    // The picture numbered `source` (0 the primary, k the k-th thumbnail), described as
    // `expected`, decoded within `allowance` bytes; null (with `error`) when refused.
    QImage decode(quint32 source, const DescribedPicture& expected, qint64 allowance,
                  Profile& sourceProfile, Profile& primaryProfile)
    {
        // The clock starts again: waiting for the budget is not the helper's time.
        startClock();
        inStep_ = false;
        const auto bytes = quint64(allowance);
        if (!channel_->write(Request::Decode) || !channel_->write(source) ||
            !channel_->write(bytes)) {
            brokenOff();
            return {};
        }
        if (!answered())
            return {};
        DecodedPixels decoded;
        if (!channel_->read(decoded)) {
            brokenOff();
            return {};
        }
        const bool alpha = expected.alpha != 0;
        if (decoded.channels != (alpha ? 4 : 3) || decoded.width <= 0 || decoded.height <= 0 ||
            decoded.width > kMaxPictureSide || decoded.height > kMaxPictureSide ||
            pixels(QSize(decoded.width, decoded.height)) > pixels(sizeOf(expected))) {
            malformed();
            return {};
        }
        const QImage::Format format = !alpha ? QImage::Format_RGB888
                                      : expected.premultiplied
                                          ? QImage::Format_RGBA8888_Premultiplied
                                          : QImage::Format_RGBA8888;
        QImage image(decoded.width, decoded.height, format);
        if (image.isNull()) {
            helper_->kill();
            error = load_error::tooLarge();
            return {};
        }
        // The rows come packed: read whole where the picture's rows are packed too.
        const qint64 row = qint64(decoded.width) * decoded.channels;
        const bool packed = image.bytesPerLine() == row;
        for (int y = 0; y < decoded.height; y += packed ? decoded.height : 1)
            if (!channel_->read(image.scanLine(y), packed ? row * decoded.height : row)) {
                brokenOff();
                return {};
            }
        if (!readProfile(sourceProfile) || !readProfile(primaryProfile))
            return {};
        inStep_ = true;
        return image;
    }

    QString error;

private:
    void startClock()
    {
        channel_.emplace(helper_->socket(), QDeadlineTimer(helpers_.options().timeLimit),
                         cancelled_);
    }

    // Reads the status of an answer; false (with `error`) unless it is Ok.
    bool answered()
    {
        Status status{};
        if (!channel_->read(status))
            return brokenOff();
        switch (status) {
        case Status::Ok:
            return true;
        case Status::NotAPicture:
            error = load_error::notAPicture();
            break;
        case Status::Damaged:
            error = load_error::damagedPicture();
            break;
        case Status::TooLarge:
            error = load_error::tooLarge();
            break;
        case Status::LibraryMissing:
            error = load_error::decoderMissing(typeName(head_), QStringLiteral("libheif"));
            break;
        case Status::UnsupportedCodec: {
            quint32 hevc = 0;
            quint32 av1 = 0;
            if (!channel_->read(hevc) || !channel_->read(av1))
                return brokenOff();
            // The library that brings the file's decoder; libheif itself when that
            // decoder is there and the picture is coded otherwise.
            const QString type = typeName(head_);
            const bool avif = type == QLatin1String("AVIF");
            const bool present = avif ? av1 != 0 : hevc != 0;
            error = load_error::decoderMissing(type, present ? QStringLiteral("libheif")
                                                     : avif  ? QStringLiteral("libdav1d")
                                                             : QStringLiteral("libde265"));
            break;
        }
        default:
            return malformed();
        }
        inStep_ = true;
        return false;
    }

    bool readProfile(Profile& profile)
    {
        quint32 kind = 0;
        if (!channel_->read(kind))
            return brokenOff();
        profile.kind = ProfileKind(kind);
        switch (profile.kind) {
        case ProfileKind::None:
            return true;
        case ProfileKind::Nclx:
            return channel_->read(profile.primaries) || brokenOff();
        case ProfileKind::Icc: {
            quint32 size = 0;
            if (!channel_->read(size))
                return brokenOff();
            if (size == 0 || size > heif_helper::kMaxProfileBytes)
                return malformed();
            profile.icc.resize(qsizetype(size));
            return channel_->read(profile.icc.data(), size) || brokenOff();
        }
        }
        return malformed();
    }

    // The helper broke off, overran, was cancelled or ended: it is ended for good.
    bool brokenOff()
    {
        inStep_ = false;
        switch (channel_->failure()) {
        case HeifHelperChannel::Failure::Overdue:
            helper_->kill();
            error = load_error::tooLarge();
            break;
        case HeifHelperChannel::Failure::Cancelled:
            helper_->kill();
            error = load_error::damagedPicture();
            break;
        default:
            error = helper_->endedOverCap(channel_->deadline()) ? load_error::tooLarge()
                                                                : load_error::damagedPicture();
            break;
        }
        return false;
    }

    // An answer the protocol does not allow.
    bool malformed()
    {
        inStep_ = false;
        helper_->kill();
        error = load_error::damagedPicture();
        return false;
    }

    HeifHelpers& helpers_;
    const std::atomic<bool>* cancelled_;
    QByteArrayView head_;
    std::unique_ptr<HeifHelper> helper_;
    std::optional<HeifHelperChannel> channel_;
    bool inStep_ = false;
};

Decoded decodeFile(QFile& file, QSize displaySize, DecodeBudget& budget, HeifHelpers& helpers,
                   const std::atomic<bool>* cancelled)
{
    PictureFileBytes read = readPictureFileBytes(file, budget);
    if (!read.error.isEmpty())
        return {{}, {}, read.error};
    const QByteArray bytes = std::move(read.bytes);
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 64));

    Conversation helper(helpers, cancelled, head);
    FileDescription described;
    if (!helper.open(bytes) || !helper.describe(described))
        return {{}, {}, helper.error};

    // The size after the file's turns and crop, as the picture is shown.
    const QSize naturalSize = sizeOf(described.primary);
    const auto refuse = [&](const QString& reason) {
        helper.drop();
        return Decoded{{}, naturalSize.isEmpty() ? QSize() : naturalSize, reason};
    };
    if (naturalSize.isEmpty())
        return refuse(load_error::damagedPicture());
    if (exceedsPictureLimits(naturalSize) || !codedFramesFit(described.topLevel, bytes))
        return refuse(load_error::tooLarge());

    const QSize decodeSize = coveringSize(naturalSize, displaySize);
    const bool wholePicture = decodeSize == naturalSize;
    const quint32 thumbnail =
        wholePicture ? 0 : coveringThumbnail(described, naturalSize, decodeSize);
    const DescribedPicture& source =
        thumbnail ? described.thumbnails[thumbnail - 1] : described.primary;
    const qint64 cost = heifDecodeBytes(source, decodeSize);
    if (cost > (wholePicture ? decode_limits::FullBytes : decode_limits::DisplayBytes) ||
        (wholePicture && pixels(naturalSize) > decode_limits::FullPixels))
        return refuse(load_error::tooLarge());
    // The file's bytes stay held beside the decode.
    read.holding.release();
    const DecodeBudget::Grant grant = budget.acquire(cost + bytes.size());

    Profile sourceProfile;
    Profile primaryProfile;
    QImage image =
        helper.decode(thumbnail, source, std::max(cost, qint64(heif_helper::kFileCostBytes)),
                      sourceProfile, primaryProfile);
    if (image.isNull())
        return {{}, naturalSize, helper.error};
    if (image.size() != decodeSize)
        image = image.scaled(decodeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A thumbnail may leave its profile to the picture it stands for.
    QColorSpace space = colourSpaceOf(sourceProfile);
    if (!space.isValid() && thumbnail)
        space = colourSpaceOf(primaryProfile);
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
                                  DecodeBudget& budget, HeifHelpers& helpers,
                                  const std::atomic<bool>* cancelled)
{
    Decoded decoded = decodeFile(file, displaySize, budget, helpers, cancelled);
    if (decoded.image.isNull())
        return PictureLoadError{path, decoded.error};
    return Picture::fromFile(decoded.image, decoded.naturalSize, path);
}

} // namespace tavro
