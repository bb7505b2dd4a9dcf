#pragma once

class QStyle;

namespace tavro::desktop {

// The program's one style everywhere: Fusion, which honours the controls' colours, so
// that the windows look as their snapshots do. Its standard icons are looked up when
// first drawn or measured rather than when asked for: a menu bar asks for one as it is
// made, and the icon theme's lookup and the decode of its pictures would otherwise hold
// up the first window.
QStyle* createProgramStyle();

} // namespace tavro::desktop
