#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

namespace tavro::desktop {

// The outlines a window draws at run time (the viewer's rubber band), in not-xor over
// the pictures and labels of the client area and beneath the controls that are windows
// of their own, as the window's own surface would show them. Mouse events pass through.
class OutlineLayer : public QWidget
{
public:
    struct Outline
    {
        QRect rect; // client-area pixels
        QColor colour;
        bool operator==(const Outline&) const = default;
    };

    explicit OutlineLayer(QWidget* clientArea);

    // Shows exactly `outlines`; what is no longer among them is cleared.
    void setOutlines(std::vector<Outline> outlines);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Outline> outlines_;
};

} // namespace tavro::desktop
