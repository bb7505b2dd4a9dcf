#include "full_resolution.h"

#include "base/picture.h"
#include "pictures/picture_store.h"
#include "session/application.h"

namespace tavro {

FullResolution fullResolution(Application& app, const Picture& picture)
{
    if (picture.isNull())
        return {QImage(), QStringLiteral("画像がありません。")};
    auto result = app.pictureStore().fullResolution(picture);
    if (auto* image = std::get_if<QImage>(&result))
        return {std::move(*image), QString()};
    return {QImage(), QStringLiteral("画像ファイル %1 を読み込めません。").arg(picture.source())};
}

} // namespace tavro
