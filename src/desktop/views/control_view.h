#pragma once

#include "views/view_context.h"

#include <QString>

class QWidget;

namespace tavro::desktop {

// The widget that shows one control and forwards what the user does to it.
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
    // Widgets that pass keys to their controls themselves.
    virtual bool forwardsOwnKeys() const { return false; }
    // A sharper rendition of pictures from `source` has arrived: widgets showing one
    // repaint.
    virtual void pictureArrived(const QString& source) { Q_UNUSED(source); }

    const ControlBinding& binding() const { return binding_; }

private:
    ControlBinding binding_;
};

} // namespace tavro::desktop
