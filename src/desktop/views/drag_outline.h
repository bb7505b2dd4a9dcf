#pragma once

#include <QWidget>

namespace tavro::desktop {

// The outline of an element while the user drags it (the sheet, the viewer's picture):
// a dotted rectangle in inverted colours over the window's client area, following the
// pointer. Mouse events pass through it.
class DragOutline : public QWidget
{
public:
    explicit DragOutline(QWidget* clientArea);

    // Shows the outline at `rect` (client-area pixels).
    void showAt(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect outline_;
};

} // namespace tavro::desktop
