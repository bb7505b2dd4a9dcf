/*
 * Builds the sheet window: a picture box sheet that holds a template tile, a template caption, an
 * album title and two text editors. Tiles and captions are created and destroyed by index through
 * the control arrays. liesOnSheet decides which of the sheet's children count as sheet elements
 * for painting, hit tests and the stacking place in the dump.
 */
#include "sheet_window.h"

#include "session/application.h"

namespace tavro {

SheetWindow::SheetWindow(Application& app)
    : Form(app, QStringLiteral("Form2"), designedCaption()),
      Timer1(add<TimerControl>(QStringLiteral("Timer1"))),
      Picture1(add<PictureBox>(QStringLiteral("Picture1"))),
      Imagex0(add<ImageElement>(QStringLiteral("Imagex"), 0)), Imagex(addArray(Imagex0)),
      Labelx0(add<Label>(QStringLiteral("Labelx"), 0)), Labelx(addArray(Labelx0)),
      Label1(add<Label>(QStringLiteral("Label1"))), Text2(add<TextBox>(QStringLiteral("Text2"))),
      Text1(add<TextBox>(QStringLiteral("Text1"))), app_(app)
{
    setGeometry(165, 450, 9900, 5595);
    openAtDefaultPlace();
    setKeyPreview(true);

    Timer1.setInterval(5000);
    Picture1.setGeometry(0, 120, 5295, 3015);

    // Text2 and Text1 are placed inside the sheet too, but liesOnSheet leaves them out.
    for (Control* onSheet :
         std::initializer_list<Control*>{&Imagex0, &Labelx0, &Label1, &Text2, &Text1})
        onSheet->setContainer(&Picture1);

    Imagex0.setGeometry(15, 720, 75, 1095);
    Imagex0.setStretch(true);

    Labelx0.setCaption(QStringLiteral("Label1"));
    Labelx0.setGeometry(120, 120, 630, 195);
    Labelx0.setAutoSize(true);

    Label1.setCaption(QStringLiteral("アルバム一覧表示"));
    Label1.setFont({QStringLiteral("ＭＳ ゴシック"), 18, true});
    Label1.setGeometry(360, 1800, 3015, 360);
    Label1.setAutoSize(true);

    Text2.setFont({QStringLiteral("ＭＳ ゴシック"), 15.75, true});
    Text2.setGeometry(1320, 2280, 3855, 495);
    Text1.setGeometry(600, 480, 2055, 285);
}

void SheetWindow::load()
{
    Imagex0.setVisible(false);
    Label1.setTop(50);
    // Centred across the window: a width of 9900 with a title 3015 wide gives (9900 − 3015) / 2 =
    // 3442.5, rounded half to even to 3442.
    Label1.setLeft(roundHalfEven((width() - Label1.width()) / 2));
    Label1.setVisible(false);
    Text2.setVisible(false);
}

ImageElement& SheetWindow::createTile(int index)
{
    return loadElement(Imagex, index);
}

Label& SheetWindow::createCaption(int index)
{
    return loadElement(Labelx, index);
}

void SheetWindow::destroyTile(int index)
{
    unloadElement(Imagex, index);
}

void SheetWindow::destroyCaption(int index)
{
    unloadElement(Labelx, index);
}

QSizeF SheetWindow::shownClientSize() const
{
    if (windowState() != WindowState::Maximized)
        return QSizeF(clientWidth(), clientHeight());
    const ScreenGeometry screen = services().screen.geometry();
    // Example: a width of 9900 and a client width of 9780 give a frame of 120; a height of 5595
    // and a client height of 5100 give a title bar of 5595 − 5100 − 120 = 375.
    const double frame = width() - clientWidth();
    const double titleBar = height() - clientHeight() - frame;
    return QSizeF(screen.widthTwips(), screen.heightTwips() - titleBar);
}

bool SheetWindow::liesOnSheet(const Control& control) const
{
    return control.container() == &Picture1 && &control != &Text1 && &control != &Text2;
}

void SheetWindow::dumpVariables(QJsonObject& out) const
{
    out[QStringLiteral("x0")] = x0;
    out[QStringLiteral("y0")] = y0;
    out[QStringLiteral("x1")] = x1;
    out[QStringLiteral("y1")] = y1;
    out[QStringLiteral("indexn3")] = indexn3;
}

void SheetWindow::decorateDump(const Control& control, QJsonObject& out) const
{
    if (!liesOnSheet(control))
        return;
    // Stacking place among the sheet's own elements; the editors always lie above.
    int place = 0;
    // Counts only the sheet elements that come before this one in controls() order; for example,
    // if Imagex0 and Labelx0 come before Label1, Label1 gets 2.
    for (const Control* other : controls()) {
        if (other == &control)
            break;
        if (liesOnSheet(*other))
            ++place;
    }
    out[QStringLiteral("Z")] = place;
}

} // namespace tavro
