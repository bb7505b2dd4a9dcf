/*
 * Builds the viewer as a borderless, maximised window with no title bar and no taskbar entry, six
 * auto-sized labels and one stretched image. Free functions show it, bring back a minimised viewer
 * and minimise the main and sheet windows to make way for it. dumpVariables writes the drag fields
 * under their own names. restoreViewer picks the state from the main window's showsindex.
 */
#include "viewer_window.h"

#include "session/application.h"
#include "session/pending_events.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"

namespace tavro {

ViewerWindow::ViewerWindow(Application& app)
    : Form(app, QStringLiteral("Form3"), QStringLiteral("１画像拡大表示")),
      Label1(add<Label>(QStringLiteral("Label1"))), Label2(add<Label>(QStringLiteral("Label2"))),
      Label5(add<Label>(QStringLiteral("Label5"))), Label6(add<Label>(QStringLiteral("Label6"))),
      Label9(add<Label>(QStringLiteral("Label9"))), Label3(add<Label>(QStringLiteral("Label3"))),
      Image1(add<ImageElement>(QStringLiteral("Image1"))), app_(app)
{
    setBorder(FormBorder::None);
    setTitleBar(false);
    setShowInTaskbar(false);
    setGeometry(0, 0, 7365, 4905);
    setWindowState(WindowState::Maximized);

    // A table of label designs, so each label goes through the same caption, auto-size and
    // geometry steps in the loop below.
    const struct
    {
        Label& label;
        const char* text;
        Twips left, top, width, height;
    } labels[] = {
        {Label1, "x0", 120, 120, 210, 195},    {Label2, "y0", 120, 360, 210, 195},
        {Label5, "x", 1440, 120, 330, 195},    {Label6, "y", 1440, 360, 210, 195},
        {Label9, "動作", 2880, 120, 390, 195}, {Label3, "画像NO", 1080, 600, 600, 195},
    };
    for (const auto& design : labels) {
        // The texts are UTF-8 byte literals, so fromUtf8 is needed to read "動作" and "画像NO"
        // correctly.
        design.label.setCaption(QString::fromUtf8(design.text));
        design.label.setAutoSize(true);
        design.label.setGeometry(design.left, design.top, design.width, design.height);
    }
    // Stretch makes the picture fill the element's box instead of keeping its own size.
    Image1.setStretch(true);
    Image1.setGeometry(960, 840, 7185, 5880);
}

void ViewerWindow::dumpVariables(QJsonObject& out) const
{
    // Each key is the field's own name, so the dump lists the form's variables as they are named.
    out[QStringLiteral("dragflag")] = dynamicJson(dragflag);
    out[QStringLiteral("x0")] = dynamicJson(x0);
    out[QStringLiteral("y0")] = dynamicJson(y0);
    out[QStringLiteral("x1")] = dynamicJson(x1);
    out[QStringLiteral("y1")] = dynamicJson(y1);
    out[QStringLiteral("xf1")] = dynamicJson(xf1);
    out[QStringLiteral("yf1")] = dynamicJson(yf1);
}

void showViewer(ViewerWindow& viewer)
{
    viewer.show();
    viewer.bringToFront();
}

void restoreViewer(ViewerWindow& viewer)
{
    // Only a minimised viewer is changed; a normal or maximised viewer keeps its state.
    if (viewer.windowState() != WindowState::Minimized)
        return;
    // For example, a showsindex of 0 gives Normal, while 2 or any other value gives Maximized.
    viewer.setWindowState(viewer.app().mainWindow().showsindex == 0 ? WindowState::Normal
                                                                    : WindowState::Maximized);
}

void minimiseMainWindows(Application& app)
{
    app.mainWindow().setWindowState(WindowState::Minimized);
    app.sheetWindow().setWindowState(WindowState::Minimized);
}

bool letEventsRunTwice(Application& app)
{
    // Passes the count 3 to the overload that takes one.
    return letEventsRunTwice(app, 3);
}

} // namespace tavro
