#pragma once

#include <QSize>
#include <QString>

#include <functional>

namespace tavro {

class Application;
class Picture;

// What the viewer asks of the picture store: each picture decoded at the size it is
// drawn, and the pictures it will show next decoded ahead, so that a step or a slide
// shows its picture at once.

// The size the viewer draws `picture` at in the display-size mode now chosen, in the
// screen's own pixels (`Application::devicePixelRatio`); null at natural size, where it
// is decoded whole (a drawing on a scaled screen: its natural size in the screen's
// pixels).
QSize viewerDrawnSize(Application& app, const Picture& picture);

// Asks for `picture`, just shown, at the size it is drawn. `failed` runs with the reason
// when it cannot be decoded and the viewer still shows it.
void requestShownPicture(Application& app, const Picture& picture,
                         std::function<void(const QString& reason)> failed);

// The screen's scaling changed: the picture the viewer shows, if any, is asked for at
// the size it is drawn now.
void requestShownPictureAgain(Application& app);

// Decodes ahead the tiles next to tile `index`: the one in `direction` (+1 or -1; 0
// counts as forward) always, the other one too unless pictures are shown whole.
void prefetchNeighbours(Application& app, int index, int direction);
// Decodes ahead the slideshow's next slide.
void prefetchNextSlide(Application& app);

} // namespace tavro
