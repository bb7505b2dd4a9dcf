#pragma once

#include "base/numbers.h"

namespace tavro {

class ViewerWindow;

// The mouse on the viewer's picture. A click (released where it was pressed) steps;
// a move with the left button drags the picture; a move with the right button draws
// a rubber band from the picture's corner, and the release resizes the picture to it.
// `dragflag` records which of these the last move began.
void pressOnPicture(ViewerWindow& viewer, Twips x, Twips y);
void moveOverPicture(ViewerWindow& viewer, int buttons, Twips x, Twips y);
void releaseOnPicture(ViewerWindow& viewer, int button, Twips x, Twips y);

// The dragged picture put down: on the window (window coordinates) or on the picture
// itself (coordinates of the picture at its old place). The grabbed point lands under
// the pointer.
void dropOnViewer(ViewerWindow& viewer, Twips x, Twips y);
void dropOnPicture(ViewerWindow& viewer, Twips x, Twips y);

// A press on the window outside the picture steps at once.
void pressOnViewer(ViewerWindow& viewer, int button, Twips x, Twips y);

} // namespace tavro
