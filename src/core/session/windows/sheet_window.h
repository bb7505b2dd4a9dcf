#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture_controls.h"
#include "session/windows/sheet_elements.h"
#include "session/windows/sheet_surface.h"

#include <cstdint>

namespace tavro {

class Application;

// Tile indexes are 16-bit: a sheet holds at most this many tiles between two clears.
inline constexpr int MaxTileIndex = 32767;
// How far the screen-capture entry of the clipboard menu lifts the sheet window, and its
// timer brings it down again.
inline constexpr double ScreenCaptureLift = 400;

// Form2, " 組写真": the sheet `Picture1` with its tiles `Imagex`, captions `Labelx` and
// the album title `Label1`, all in sheet coordinates; the sheet's own Left and Top
// scroll it in the window.
class SheetWindow : public Form
{
public:
    explicit SheetWindow(Application& app);

    void load() override;

    // The window's caption as designed; the collage's name and unsaved mark follow it.
    static QString designedCaption() { return QStringLiteral(" 組写真"); }

    Application& app() const { return app_; }

    // Drag origin and press point, and the caption the caption editor writes to.
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    int16_t indexn3 = 0;

    TimerControl& Timer1;
    PictureBox& Picture1;
    ImageElement& Imagex0;
    ControlArray<ImageElement>& Imagex;
    Label& Labelx0;
    ControlArray<Label>& Labelx;
    Label& Label1;
    TextBox& Text2;
    TextBox& Text1;

    // Tile k and caption k, created as copies of the templates (hidden, in front).
    ImageElement& createTile(int index);
    Label& createCaption(int index);
    void destroyTile(int index);
    void destroyCaption(int index);

    // The client area as the screen shows it, twips: a maximised window covers the
    // screen, less its title bar.
    QSizeF shownClientSize() const;

    // Is this element one of those lying on the sheet (tiles, captions, title)?
    bool liesOnSheet(const Control& control) const;

    PaintedSurface* paintedSurface() override { return &surface_; }
    // What lies on the sheet and shows, for painting and finding what is under a point.
    const SheetElements& sheetElements() const { return elements_; }

protected:
    void dumpVariables(QJsonObject& out) const override;
    void decorateDump(const Control& control, QJsonObject& out) const override;

private:
    Application& app_;
    SheetSurface surface_{*this};
    SheetElements elements_{*this};
};

} // namespace tavro
