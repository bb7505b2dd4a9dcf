#pragma once

namespace tavro {

class Application;

// Opens the colour window (modeless); what a pick colours depends on `midasicol`.
void openColourWindow(Application& app);

} // namespace tavro
