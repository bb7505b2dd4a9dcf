/*
 * Builds the colour window as a fixed-border grey form that holds the Labelx swatch array and the
 * Picture1 chart; dumpVariables exposes the last chart press kept in xc and yc.
 */
#include "colour_window.h"

#include "app/application.h"

namespace tavro {

ColourWindow::ColourWindow(Application& app)
    : Form(app, QStringLiteral("Form4"), QStringLiteral("背景色指定")),
      Labelx0(add<Label>(QStringLiteral("Labelx"), 0)), Labelx(addArray(Labelx0)),
      Picture1(add<PictureBox>(QStringLiteral("Picture1"))), app_(app)
{
    setBorder(FormBorder::Fixed);
    setGeometry(60, 345, 5460, 3300);
    setBackColor(rgb(192, 192, 192));
}

void ColourWindow::load() {}

void ColourWindow::dumpVariables(QJsonObject& out) const
{
    out[QStringLiteral("xc")] = xc;
    out[QStringLiteral("yc")] = yc;
}

} // namespace tavro
