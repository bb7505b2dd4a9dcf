#pragma once

#include "forms/control.h"

#include <QRectF>

#include <initializer_list>

namespace tavro {

// One control as its form's constructor designs it, a row of the form's table.
struct ControlDesign
{
    TextControl& control;
    const char* text; // a caption, or a box's text; nullptr for none
    QRectF box;
    const char* tip = nullptr; // the tool tip; nullptr for none
};

// Gives each control its design, inside `container` when one is given (the boxes then
// count from the container's corner).
void designControls(std::initializer_list<ControlDesign> designs, Control* container = nullptr);
// The same, each control in `font`.
void designControls(std::initializer_list<ControlDesign> designs, const FontSpec& font);

} // namespace tavro
