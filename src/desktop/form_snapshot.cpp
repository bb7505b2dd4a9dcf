#include "form_snapshot.h"

#include "views/form_client_area.h"
#include "views/form_view.h"

#include "forms/form.h"

#include <QPixmap>

#include <cmath>

namespace tavro::desktop {

QImage snapshotForm(Form& form)
{
    // Built, drawn and grabbed without ever being shown.
    FormView view(form, nullptr, false);
    view.syncFromState();
    return view.clientArea()->grab().toImage();
}

QImage snapshotForm(Form& form, double devicePixelRatio)
{
    FormView view(form, nullptr, false);
    view.syncFromState();
    QWidget* area = view.clientArea();
    if (devicePixelRatio == area->devicePixelRatioF())
        return area->grab().toImage();
    // As a grab on a screen of that scaling: the painters see the ratio in the device
    // they draw into.
    QPixmap shown(std::max(1, static_cast<int>(std::ceil(area->width() * devicePixelRatio))),
                  std::max(1, static_cast<int>(std::ceil(area->height() * devicePixelRatio))));
    shown.setDevicePixelRatio(devicePixelRatio);
    shown.fill(Qt::transparent);
    area->render(&shown);
    return shown.toImage();
}

} // namespace tavro::desktop
