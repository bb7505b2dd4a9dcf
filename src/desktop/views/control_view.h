#pragma once

#include "views/view_context.h"

#include "base/rendition_key.h"

#include <QPoint>
#include <QPointF>
#include <QString>

class QWidget;

namespace tavro::desktop {

// The widget that shows one control and forwards what the user does to it. Pointer
// input goes to the window's gesture component; the view only says which control lies
// under a point of its widget and where that point lies on it.
class ControlView
{
public:
    ControlView(ViewContext& context, Control& control) : binding_(context, control) {}
    virtual ~ControlView() = default;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    virtual QWidget* widget() = 0;
    // Shows the control's current state; called on every sync while the control lives.
    virtual void syncFromState(Control& control) = 0;
    // Where the controls it contains are placed (frames, picture boxes).
    virtual QWidget* childHost() { return nullptr; }
    // Widgets that take their place, size and visibility from the state themselves.
    virtual bool placesItself() const { return false; }

    // The control under `pixel` of the widget; `hit` is the widget (this view's or one of
    // its children) found there. By default the view's own control.
    virtual Control* elementAt(QPoint pixel, const QWidget* hit) const;
    // Whether a left release at `pixel` of the widget completes a click of the control the
    // press went to. By default anywhere on it.
    virtual bool releaseClicks(QPoint pixel) const;
    // `pixel` of the widget in `element`'s own coordinates, twips.
    virtual QPointF localTwips(const Control& element, QPointF pixel) const;
    // The control that has the keyboard focus when `focus` (this view's widget or one of
    // its children) has it. By default the view's own control.
    virtual Control* focusedControl(const QWidget* focus) const;

    // A sharper rendition of the pictures with rendition key `key` has arrived: widgets
    // showing one repaint.
    virtual void pictureArrived(const RenditionKey& key) { Q_UNUSED(key); }

    const ControlBinding& binding() const { return binding_; }

private:
    ControlBinding binding_;
};

} // namespace tavro::desktop
