#pragma once

#include "base/errors.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"

namespace tavro {

// Runs `step` on each existing caption of 1..maxid (deleted tiles and tiles placed
// without a caption leave gaps); a failing step is skipped and the walk goes on.
template <class Step> void forEachCaption(Application& app, Step&& step)
{
    const int last = app.mainWindow().maxid;
    for (Label* caption : app.sheetWindow().Labelx.elementsBetween(1, last))
        skipOnFailure([&] { step(*caption); });
}

// The template caption first, so that captions placed later inherit the change, then
// every existing caption.
template <class Step> void forTemplateAndCaptions(Application& app, Step&& step)
{
    skipOnFailure([&] { step(app.sheetWindow().Labelx0); });
    forEachCaption(app, step);
}

} // namespace tavro
