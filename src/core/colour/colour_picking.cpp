#include "colour_picking.h"

#include "app/application.h"
#include "colour/colour_window.h"

namespace tavro {

void openColourWindow(Application& app)
{
    app.colourWindow().show();
}

} // namespace tavro
