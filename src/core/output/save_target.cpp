#include "save_target.h"

#include "session/application.h"
#include "session/folders.h"
#include "session/windows/save_name_dialog.h"

namespace tavro {

void saySaveCalledOff(Application& app)
{
    app.message(QStringLiteral("保存を取止めます。"));
}

std::optional<QString> askSaveTarget(Application& app, const QString& firstMessage)
{
    app.message(firstMessage);
    Module1& module = app.module();
    module.foldermode = 2;
    pickFolder(app);
    if (module.savefolder.isEmpty()) {
        saySaveCalledOff(app);
        return std::nullopt;
    }
    // The root folder keeps no separator of its own, so that "/" and the name follow.
    module.savefolder = folderWithoutSeparator(module.savefolder);

    for (;;) {
        SaveNameDialog& dialog = app.saveNameDialog();
        dialog.Label5.setVisible(false);
        dialog.showFolder(module.savefolder);
        dialog.showModal();
        if (app.hasEnded())
            return std::nullopt;
        // Read afresh: a dialog gone meanwhile is loaded anew, with an empty name.
        SaveNameDialog& answered = app.saveNameDialog();
        const QString name = answered.Text1.text();
        if (name.isEmpty()) {
            saySaveCalledOff(app);
            return std::nullopt;
        }
        // Only the entry picked in the list is asked about; a typed name is replaced.
        if (name != answered.File1.selectedName() ||
            app.message(QStringLiteral("すでに同じ名前があります。上書きしますか。"),
                        QStringLiteral("確認"), MessageButtons::OkCancel) == AnswerOk)
            return fileInFolder(module.savefolder, name);
        app.unload(8);
    }
}

} // namespace tavro
