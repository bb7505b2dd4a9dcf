#include "placement.h"

namespace tavro {

void placeSelectedFiles(Application& app)
{
    (void)app;
}

void applyPreviewFit(ImageElement& preview, const Picture& picture)
{
    (void)preview;
    (void)picture;
}

} // namespace tavro
