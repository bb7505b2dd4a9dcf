#pragma once

#include <QLineEdit>

#include <functional>

namespace tavro {
class TextBox;
}

namespace tavro::desktop {

// An in-place editor on the sheet (the caption or title editor): a real line edit that
// shows its text box and hands what the user types back to it. It takes the keyboard
// focus only when the user clicks into it.
class SheetEditor : public QLineEdit
{
public:
    // `deliver` runs one user event on the text box, if it still exists.
    SheetEditor(std::function<void(const std::function<void(TextBox&)>&)> deliver, QWidget* parent);

    void syncFrom(const TextBox& box, const QRect& pixelRect, double dotsPerInch);

private:
    std::function<void(const std::function<void(TextBox&)>&)> deliver_;
};

} // namespace tavro::desktop
