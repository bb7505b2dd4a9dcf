#pragma once

#include <QString>

#include <optional>

namespace tavro {

class Application;

// The steps both exports begin with: `firstMessage`, the folder picker asked for a save
// folder, then the save-name dialog until a name is accepted. A name picked from the
// list must be confirmed; refused, the dialog starts afresh. The target path, or nothing
// when the user called the save off (which has been said).
std::optional<QString> askSaveTarget(Application& app, const QString& firstMessage);

// "保存を取止めます。"
void saySaveCalledOff(Application& app);

} // namespace tavro
