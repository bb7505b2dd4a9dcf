#include "views/view_context.h"

#include "platform/control.h"
#include "platform/form.h"

namespace tavro::desktop {

ControlBinding::ControlBinding(ViewContext& context, Control& control)
    : context_(&context), control_(&control), name_(control.name()), index_(control.index())
{
}

Control* ControlBinding::control() const
{
    Form* form = context_->form();
    if (!form)
        return nullptr;
    if (index_ < 0)
        return control_; // only array elements are ever destroyed
    return form->findControl(name_, index_) == control_ ? control_ : nullptr;
}

void ControlBinding::deliver(const std::function<void(Control&)>& event) const
{
    context_->deliver([&] {
        if (Control* live = control())
            event(*live);
    });
}

} // namespace tavro::desktop
