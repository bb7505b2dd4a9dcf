/*
 * Applies a form's table of control designs: for each row in order, it sets the container, then
 * the caption or text, the box, the font and the tool tip. The two public entry points differ only
 * in whether a container or a font is given.
 */
#include "control_design.h"

#include "forms/controls.h"

namespace tavro {
namespace {

void setDesignText(TextControl& control, const QString& text)
{
    // The kind decides which setter holds the text: the caption for buttons, check boxes, labels
    // and frames, the text for combo and text boxes.
    switch (control.kind()) {
    case ControlKind::Button:
        static_cast<Button&>(control).setCaption(text);
        break;
    case ControlKind::CheckBox:
        static_cast<CheckBox&>(control).setCaption(text);
        break;
    case ControlKind::Label:
        static_cast<Label&>(control).setCaption(text);
        break;
    case ControlKind::Frame:
        static_cast<Frame&>(control).setCaption(text);
        break;
    case ControlKind::ComboBox:
        static_cast<ComboBox&>(control).setText(text);
        break;
    case ControlKind::TextBox:
        static_cast<TextBox&>(control).setText(text);
        break;
    default:
        Q_ASSERT_X(false, "setDesignText", "a control without a caption or text");
        break;
    }
}

void applyDesigns(std::initializer_list<ControlDesign> designs, Control* container,
                  const FontSpec* font)
{
    for (const ControlDesign& design : designs) {
        if (container)
            design.control.setContainer(container);
        if (design.text)
            setDesignText(design.control, QString::fromUtf8(design.text));
        // Geometry comes after the text, so the designed box replaces any size an auto-size label
        // fitted to its caption.
        design.control.setGeometry(design.box);
        // setFont throws on an unknown font or a bad size, which leaves this row's tip and all
        // later rows undone.
        if (font)
            design.control.setFont(*font);
        if (design.tip)
            design.control.setToolTipText(QString::fromUtf8(design.tip));
    }
}

} // namespace

void designControls(std::initializer_list<ControlDesign> designs, Control* container)
{
    applyDesigns(designs, container, nullptr);
}

void designControls(std::initializer_list<ControlDesign> designs, const FontSpec& font)
{
    applyDesigns(designs, nullptr, &font);
}

} // namespace tavro
