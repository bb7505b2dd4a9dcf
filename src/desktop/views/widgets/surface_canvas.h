#pragma once

#include "views/widgets/painted_control_widget.h"

#include <map>

namespace tavro {
class PaintedSurface;
}

namespace tavro::desktop {

class SurfaceEditor;

// A painted surface of a window (the sheet `Picture1` of the sheet window): the core
// paints it with the elements lying on it and finds the one under a point; the text
// boxes inside it are real line edits over the painting.
class SurfaceCanvas : public PaintedControlWidget
{
public:
    SurfaceCanvas(ViewContext& context, PaintedSurface& surface, QWidget* parent);

    void syncFromState(Control& control) override;
    bool placesItself() const override { return true; }
    Control* elementAt(QPoint pixel, const QWidget* hit) const override;
    QPointF localTwips(const Control& element, QPointF pixel) const override;
    Control* focusedControl(const QWidget* focus) const override;
    void pictureArrived(const RenditionKey& key) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The surface while its window lives.
    PaintedSurface* surface() const;
    void syncEditors(Form& form);
    Control* editedBy(const QWidget* widget) const;

    PaintedSurface* surface_;
    std::map<ObjectId, SurfaceEditor*> editors_; // by text box id
    // The form's changes and the surface's moves when the canvas last followed them.
    quint64 drawnChanges_ = 0;
    quint64 drawnMoves_ = 0;
};

} // namespace tavro::desktop
