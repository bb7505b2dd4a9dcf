/*
 * Implements ControlBinding, which keeps a control's id, name and index and finds the control anew
 * through the view context's form on every use, so a destroyed control or form yields nothing.
 */
#include "views/view_context.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/gesture_composer.h"

namespace tavro::desktop {

ControlBinding::ControlBinding(ViewContext& context, Control& control)
    : context_(&context), id_(control.id()), name_(control.name()), index_(control.index())
{
}

Control* ControlBinding::control() const
{
    Form* form = context_->form();
    return form ? form->controlById(id_) : nullptr;
}

void ControlBinding::click() const
{
    if (Control* live = control())
        live->form().host().gestures().click(ElementHandle::of(*live));
}

void ControlBinding::deliver(const std::function<void(Control&)>& event) const
{
    // The lookup runs inside the delivered event, so a control destroyed before the event runs is
    // skipped.
    context_->deliver([&] {
        if (Control* live = control())
            event(*live);
    });
}

} // namespace tavro::desktop
