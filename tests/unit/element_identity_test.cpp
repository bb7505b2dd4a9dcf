// Windows and elements held across events by id: a handle never reaches an element
// destroyed since, even when a new one takes its name and index.

#include "quiet_services.h"

#include "app/program.h"
#include "session/windows/colour_window.h"
#include "session/windows/sheet_window.h"

#include <QTest>

using namespace tavro;

class ElementIdentityTest : public QObject
{
    Q_OBJECT

private slots:
    // A tile destroyed and then freed by afterEvent, and created again at index 3, gets a handle
    // unequal to the old one. The old handle then resolves to no control, but still to its sheet
    // window, because only the tile went.
    void aRecreatedTileIsANewElement()
    {
        QuietServices quiet;
        Program app(quiet.services);
        SheetWindow& sheet = app.sheetWindow();
        const ElementHandle old = ElementHandle::of(sheet.createTile(3));
        QCOMPARE(old.resolveControl(app), sheet.Imagex.find(3));

        sheet.destroyTile(3);
        app.afterEvent(); // frees it
        const ElementHandle renewed = ElementHandle::of(sheet.createTile(3));
        QVERIFY(renewed != old);
        QCOMPARE(old.resolveControl(app), nullptr);
        QCOMPARE(renewed.resolveControl(app), sheet.Imagex.find(3));
        QCOMPARE(old.resolveForm(app), &sheet);
    }

    // The colour window's handle stops resolving once unload(4) and afterEvent have run. Opening
    // the window again makes a new form, and the old handle still resolves to nothing.
    void aReopenedWindowIsANewWindow()
    {
        QuietServices quiet;
        Program app(quiet.services);
        app.sheetWindow();
        const ElementHandle colours = ElementHandle::of(app.colourWindow());
        app.unload(4);
        app.afterEvent();
        QCOMPARE(colours.resolveForm(app), nullptr);
        const ElementHandle reopened = ElementHandle::of(app.colourWindow());
        QVERIFY(reopened.form != colours.form);
        QCOMPARE(colours.resolveForm(app), nullptr);
        QCOMPARE(reopened.resolveForm(app), static_cast<Form*>(&app.colourWindow()));
    }

    // The drag source is cleared when its tile is freed. A new tile 1 made afterwards does not
    // become the source again.
    void theDraggedElementGoesWithItsWindowOrItself()
    {
        QuietServices quiet;
        Program app(quiet.services);
        SheetWindow& sheet = app.sheetWindow();
        app.beginDrag(sheet.createTile(1));
        QCOMPARE(app.dragSource(), sheet.Imagex.find(1));
        sheet.destroyTile(1);
        app.afterEvent();
        QCOMPARE(app.dragSource(), nullptr);
        sheet.createTile(1);
        QCOMPARE(app.dragSource(), nullptr);
    }
};

QTEST_MAIN(ElementIdentityTest)
#include "element_identity_test.moc"
