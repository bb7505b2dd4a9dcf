/*
 * Declares the colour window form; xc and yc hold the last chart press, in twips rounded to int16.
 */
#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_controls.h"

#include <cstdint>

namespace tavro {

class Application;

// Form4, "背景色指定": the colour window.
class ColourWindow : public Form
{
public:
    explicit ColourWindow(Application& app);

    void load() override;

    int16_t xc = 0;
    int16_t yc = 0;

    // Declared before Labelx, which the constructor builds from it, so it is initialised first.
    Label& Labelx0;
    ControlArray<Label>& Labelx;
    PictureBox& Picture1;

protected:
    void dumpVariables(QJsonObject& out) const override;

private:
    Application& app_;
};

} // namespace tavro
