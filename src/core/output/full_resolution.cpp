#include "full_resolution.h"

#include "platform/picture.h"
#include "platform/picture_data.h"

namespace tavro {

FullResolution fullResolution(Application& app, const Picture& picture)
{
    Q_UNUSED(app);
    const PictureData* data = picture.data();
    if (!data)
        return {QImage(), QStringLiteral("画像がありません。")};
    if (!data->redecode)
        return {data->display(), QString()};
    QImage full = data->redecode(QSize());
    if (full.isNull())
        return {QImage(), QStringLiteral("画像ファイル %1 を読み込めません。").arg(data->source)};
    return {std::move(full), QString()};
}

} // namespace tavro
