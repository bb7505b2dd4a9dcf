#pragma once

class QStyle;

namespace tavro::desktop {

// The program's one style everywhere: Fusion, which honours the controls' colours, so
// that the windows look as their snapshots do. Its standard icons are looked up when
// first drawn or measured rather than when asked for: a menu bar asks for one as it is
// made, and the icon theme's lookup and the decode of its pictures would otherwise hold
// up the first window.
QStyle* createProgramStyle();

// Every text no control names a font for in the menus' face at `dotsPerInch`: the
// toolkit's dialogs and tips match the menus, and a text box's first layout, made before
// its control's font reaches it, loads no face the window does not show.
void useMenuFaceByDefault(double dotsPerInch);

} // namespace tavro::desktop
