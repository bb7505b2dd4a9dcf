#include "picture_saving.h"

#include "output/picture_file_format.h"
#include "session/application.h"

namespace tavro {

SaveOutcome savePictureFile(Application& app, const std::function<FullResolution()>& produce,
                            const QString& path)
{
    FileSystem& files = app.services().files;
    const QString target = files.absolute(path);
    SaveOutcome outcome;
    app.services().progress.run(
        QStringLiteral("画像を保存しています。しばらくお待ちください。"), [&] {
            const FullResolution picture = produce();
            if (picture.image.isNull()) {
                outcome.pictureProblem = picture.problem;
                return;
            }
            const QByteArray bytes = encodePictureFile(picture.image, target);
            QString problem;
            bool nameAtFault = false;
            outcome.saved =
                !bytes.isEmpty() && files.writeAtomically(target, bytes, &problem, &nameAtFault);
            if (!outcome.saved && !nameAtFault)
                outcome.writeProblem = problem;
        });
    return outcome;
}

} // namespace tavro
