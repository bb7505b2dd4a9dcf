#pragma once

namespace tavro {

class Application;

// "組写真のアルバム化": the album title from the title dialog, then the sheet as the
// window shows it copied into the album surface and shown in the viewer at its natural
// size, centred on the screen.
void renderAlbum(Application& app);

} // namespace tavro
