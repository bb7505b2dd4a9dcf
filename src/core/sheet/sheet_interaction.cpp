/*
 * Defines connectSheetInteraction, the sheet's interaction entry point.
 */
#include "sheet_interaction.h"

#include "sheet/sheet_window.h"

namespace tavro {

void connectSheetInteraction(SheetWindow& sheet)
{
    (void)sheet;
}

} // namespace tavro
