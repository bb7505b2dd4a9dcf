#pragma once

namespace tavro {

class SheetWindow;

// The caption editor `Text1` and the title editor `Text2`, both opened by a
// double-click and committed by Enter.
void raiseCaption(SheetWindow& sheet, int caption);
void openCaptionEditor(SheetWindow& sheet, int caption);
void captionEditorKey(SheetWindow& sheet, int charCode);
void openTitleEditor(SheetWindow& sheet);
void titleEditorKey(SheetWindow& sheet, int charCode);

} // namespace tavro
