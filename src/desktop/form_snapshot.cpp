#include "form_snapshot.h"

#include "views/form_client_area.h"
#include "views/form_view.h"

#include "forms/form.h"

namespace tavro::desktop {

QImage snapshotForm(Form& form)
{
    // Built, drawn and grabbed without ever being shown.
    FormView view(form, nullptr, false);
    view.syncFromState();
    return view.clientArea()->grab().toImage();
}

} // namespace tavro::desktop
