#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture_controls.h"

#include <cstdint>

namespace tavro {

class Application;

// Form4, "背景色指定": the colour window. Its load step builds the 80 swatches; a click
// on a swatch, on the colour chart or on the window itself (its own grey) picks a colour.
class ColourWindow : public Form
{
public:
    explicit ColourWindow(Application& app);

    void load() override;

    // Last mouse-down point on the chart, twips of the chart box.
    int16_t xc = 0;
    int16_t yc = 0;

    Label& Labelx0;
    ControlArray<Label>& Labelx;
    PictureBox& Picture1;

protected:
    void dumpVariables(QJsonObject& out) const override;

private:
    Label& createSwatch(int index, Twips left, Twips top);
};

} // namespace tavro
