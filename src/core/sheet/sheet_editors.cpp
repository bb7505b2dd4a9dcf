#include "sheet_editors.h"

#include "session/application.h"
#include "session/windows/sheet_window.h"

namespace tavro {
namespace {

constexpr int EnterKey = 13;

// The editor opens this far below the caption's top.
constexpr double CaptionEditorDrop = 350;
// The title editor opens this far below the title's bottom edge.
constexpr double TitleEditorGap = 40;

} // namespace

void raiseCaption(SheetWindow& sheet, int caption)
{
    if (Label* label = sheet.Labelx.find(caption))
        label->bringToFront();
}

void openCaptionEditor(SheetWindow& sheet, int caption)
{
    const Label* label = sheet.Labelx.find(caption);
    if (!label)
        return;
    // Neither filled with the caption's text nor focused: the user types afresh.
    sheet.Text1.setVisible(true);
    sheet.Text1.move(label->left(), label->top() + CaptionEditorDrop);
    sheet.indexn3 = static_cast<int16_t>(caption);
}

void captionEditorKey(SheetWindow& sheet, int charCode)
{
    if (charCode != EnterKey)
        return;
    // The caption may have gone with its tile while the editor stood open; the typed
    // text then stays in the editor and nothing on the sheet changes.
    Label* label = sheet.indexn3 > 0 ? sheet.Labelx.find(sheet.indexn3) : nullptr;
    if (label && !sheet.Text1.text().isEmpty()) {
        label->setCaption(sheet.Text1.text());
        sheet.Text1.setText(QString());
    }
    sheet.Text1.setVisible(false);
}

void openTitleEditor(SheetWindow& sheet)
{
    sheet.app().module().titlesel = 1;
    const Label& title = sheet.Label1;
    sheet.Text2.move(title.left(), title.top() + title.height() + TitleEditorGap);
    sheet.Text2.setText(title.caption());
    sheet.Text2.setVisible(true);
    sheet.Text2.bringToFront();
}

void titleEditorKey(SheetWindow& sheet, int charCode)
{
    if (charCode != EnterKey)
        return;
    if (!sheet.Text2.text().isEmpty()) {
        sheet.Label1.setCaption(sheet.Text2.text());
        sheet.Text2.setText(QString());
    }
    sheet.Text2.setVisible(false);
}

} // namespace tavro
