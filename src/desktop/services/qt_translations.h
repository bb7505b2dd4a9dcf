#pragma once

namespace tavro::desktop {

// Qt's own texts (standard dialogs, buttons, context menus) in Japanese, as the rest of
// the program speaks. False when the translations are not installed; Qt then stays in
// English.
bool installQtTranslations();

} // namespace tavro::desktop
