#pragma once

#include "forms/form.h"
#include "forms/picture_controls.h"

namespace tavro {

class Application;

// Form5, never shown: the album surface the sheet is copied into.
class AlbumSurfaceWindow : public Form
{
public:
    explicit AlbumSurfaceWindow(Application& app);

    PictureBox& Picture1;
};

} // namespace tavro
