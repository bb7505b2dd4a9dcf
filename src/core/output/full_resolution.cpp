/*
 * Gets a picture's full-resolution pixels from the picture store, or a message saying why they
 * cannot be had. A null picture, a picture made here that is too large, and any other failure each
 * get their own message.
 */
#include "full_resolution.h"

#include "base/picture.h"
#include "codecs/cost/decode_budget.h"
#include "codecs/picture_loader.h"
#include "pictures/picture_store.h"
#include "session/application.h"

#include <QLocale>

namespace tavro {
namespace {

QString withThousands(qint64 number)
{
    // The C locale has group separators switched off by default; resetting its options turns them
    // on, so 12000000 reads "12,000,000".
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::DefaultNumberOptions);
    return plain.toString(number);
}

} // namespace

FullResolution fullResolution(Application& app, const Picture& picture)
{
    if (picture.isNull())
        return {QImage(), QStringLiteral("画像がありません。")};
    auto result = app.pictureStore().fullResolution(picture);
    // On success the image is moved out of the result, with no message.
    if (auto* image = std::get_if<QImage>(&result))
        return {std::move(*image), QString()};
    // A picture made here (the album) has no file to blame: what it is past is named.
    if (!picture.comesFromFile() &&
        std::get<PictureLoadError>(result).reason == load_error::tooLarge())
        return {
            QImage(),
            QStringLiteral("画像が大きすぎます（%1 × %2 画素）。書き出せるのは %3 画素までです。")
                .arg(picture.naturalSize().width())
                .arg(picture.naturalSize().height())
                .arg(withThousands(decode_limits::FullPixels))};
    // Any other failure names the picture's source.
    return {QImage(), QStringLiteral("画像ファイル %1 を読み込めません。").arg(picture.source())};
}

} // namespace tavro
