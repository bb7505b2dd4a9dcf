#include "form_snapshot.h"

namespace tavro::desktop {

QImage snapshotForm(Form& form)
{
    Q_UNUSED(form);
    return QImage();
}

} // namespace tavro::desktop
