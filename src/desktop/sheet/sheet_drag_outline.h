#pragma once

#include <QWidget>

namespace tavro::desktop {

// The outline of the sheet while the user drags it: a dotted rectangle in inverted
// colours over the window's client area, following the pointer. Mouse events pass
// through it.
class SheetDragOutline : public QWidget
{
public:
    explicit SheetDragOutline(QWidget* clientArea);

    // Shows the outline at `rect` (client-area pixels).
    void showAt(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect outline_;
};

} // namespace tavro::desktop
