#pragma once

#include "app/application.h"
#include "app/main_window.h"
#include "platform/errors.h"
#include "sheet/sheet_window.h"

namespace tavro {

// Runs `step` on captions 1..maxid, each on its own: deleted tiles and tiles placed
// without a caption leave gaps, which are passed over.
template <class Step> void forEachCaption(Application& app, Step&& step)
{
    SheetWindow& sheet = app.sheetWindow();
    const int last = app.mainWindow().maxid;
    for (int index = 1; index <= last; ++index)
        skipOnFailure([&] { step(sheet.Labelx.at(index)); });
}

// The template caption first, so that captions placed later inherit the change, then
// every existing caption.
template <class Step> void forTemplateAndCaptions(Application& app, Step&& step)
{
    skipOnFailure([&] { step(app.sheetWindow().Labelx0); });
    forEachCaption(app, step);
}

} // namespace tavro
