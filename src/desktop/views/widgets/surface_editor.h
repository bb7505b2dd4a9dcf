#pragma once

#include <QLineEdit>

#include <functional>

namespace tavro {
class TextBox;
}

namespace tavro::desktop {

// A text box lying on a painted surface (the sheet's caption and title editors): a real
// line edit over the painting that shows its text box and hands what the user types
// back to it. It takes the keyboard focus only when the user clicks into it.
class SurfaceEditor : public QLineEdit
{
public:
    // `deliver` runs one user event on the text box, if it still exists.
    SurfaceEditor(std::function<void(const std::function<void(TextBox&)>&)> deliver,
                  QWidget* parent);

    void syncFrom(const TextBox& box, const QRect& pixelRect, double dotsPerInch);

private:
    std::function<void(const std::function<void(TextBox&)>&)> deliver_;
};

} // namespace tavro::desktop
