/*
 * Saves a picture under the progress service: `produce` makes it, then it is encoded and written
 * atomically to the absolute path, and the outcome records which stage failed. A null picture
 * passes its problem on as pictureProblem and nothing is written.
 */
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
            QString problem;
            bool nameAtFault = false;
            outcome.saved = writePictureFile(files, target, picture.image, &problem, &nameAtFault);
            // A failed write blamed on the name leaves both problems empty, with saved still
            // false.
            if (!outcome.saved && !nameAtFault)
                outcome.writeProblem = problem;
        });
    return outcome;
}

} // namespace tavro
