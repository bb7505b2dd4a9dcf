#pragma once

#include "views/control_view.h"

#include <QWidget>

#include <map>

namespace tavro {
class PaintedSurface;
}

namespace tavro::desktop {

class SurfaceEditor;

// A painted surface of a window (the sheet `Picture1` of the sheet window): the core
// paints it with the elements lying on it and finds the one under a point; the text
// boxes inside it are real line edits over the painting. Its pointer input goes to the
// window's gesture component like every widget's.
class SurfaceCanvas : public QWidget, public ControlView
{
public:
    SurfaceCanvas(ViewContext& context, PaintedSurface& surface, QWidget* parent);

    QWidget* widget() override { return this; }
    void syncFromState(Control& control) override;
    bool placesItself() const override { return true; }
    Control* elementAt(QPoint pixel, const QWidget* hit) const override;
    QPointF localTwips(const Control& element, QPointF pixel) const override;
    Control* focusedControl(const QWidget* focus) const override;
    void pictureArrived(const QString& source) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The surface while its window lives.
    PaintedSurface* surface() const;
    void syncEditors(Form& form);
    Control* editedBy(const QWidget* widget) const;

    PaintedSurface* surface_;
    std::map<ObjectId, SurfaceEditor*> editors_; // by text box id
};

} // namespace tavro::desktop
