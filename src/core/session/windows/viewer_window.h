#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture_controls.h"

#include <cstdint>
#include <optional>
#include <set>

namespace tavro {

class Application;

// Form3, "１画像拡大表示": one picture enlarged in a borderless window, with small
// information labels.
class ViewerWindow : public Form
{
public:
    explicit ViewerWindow(Application& app);

    Application& app() const { return app_; }

    // Drag mode (0 none, 1 moving, 2 resizing) and mouse positions in twips; dynamic
    // values, empty until first set. An empty drag mode counts as 0.
    std::optional<int16_t> dragflag;
    std::optional<float> x0; // the picture's corner at the press
    std::optional<float> y0;
    std::optional<float> x1; // the press, in the picture's coordinates
    std::optional<float> y1;
    std::optional<float> xf1; // the last press on the window or release on the picture
    std::optional<float> yf1;

    Label& Label1;
    Label& Label2;
    Label& Label5;
    Label& Label6;
    Label& Label9;
    Label& Label3;
    ImageElement& Image1;

    // Files already named in a message for being passed over undecodable.
    std::set<QString> namedUndecodable;

protected:
    void dumpVariables(QJsonObject& out) const override;

private:
    Application& app_;
};

// Display-size modes, the index of the ticked "一枚表示画像サイズ" item.
constexpr int NaturalSizeMode = 2;
constexpr int FreeSizeMode = 5;

// Shows the viewer and brings it to the front; a minimised viewer stays minimised.
void showViewer(ViewerWindow& viewer);
// A minimised viewer comes back in the state its display-size mode shows it in (normal
// in mode 0, else maximised), so that a picture put into it is seen.
void restoreViewer(ViewerWindow& viewer);
// The main and sheet windows make way for the viewer.
void minimiseMainWindows(Application& app);
// Lets pending events run twice. False when they closed the viewer or ended the
// program, so the command must stop.
bool letEventsRunTwice(Application& app);

} // namespace tavro
