// The driver's scripted answers, its output and its checks of the state and of files.

#include "scenario_runner.h"

#include "file_rewriter.h"
#include "picture_expectations.h"
#include "state_query.h"

#include "forms/picture_controls.h"
#include "pictures/picture_store.h"
#include "session/application.h"
#include "text/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <cerrno>
#include <limits>

namespace tavro::script {

std::vector<ScenarioRunner::Command> ScenarioRunner::answerAndCheckCommands()
{
    using Args = const QStringList&;
    const Stage any = Stage::Any;
    return {
        {"answer", "N", 1, 1, any,
         [](ScenarioRunner& r, Args args) {
             r.services_.messages.queueAnswer(r.integer(args[0]));
         }},
        {"pick", "PATH", 1, 1, any,
         [](ScenarioRunner& r, Args args) {
             r.services_.folderPicker.queuePick(args[0].isEmpty() ? QString() : r.path(args[0]));
         }},
        {"pick-file", "PATH", 1, 1, any,
         [](ScenarioRunner& r, Args args) {
             r.services_.fileDialogs.queuePick(args[0].isEmpty() ? QString() : r.path(args[0]));
         }},
        // The print dialog prints into this PDF file, as a PDF printer; "" cancels it.
        {"print-to", "PATH", 1, 1, any,
         [](ScenarioRunner& r, Args args) {
             r.services_.printing.queueTarget(args[0].isEmpty() ? QString() : r.path(args[0]));
         }},
        {"clipboard", "FILE|none", 1, 1, any,
         [](ScenarioRunner& r, Args args) {
             if (args[0] == u"none") {
                 r.services_.clipboard.clear();
                 return;
             }
             QImageReader reader(r.path(args[0]));
             reader.setAutoTransform(true);
             const QImage image = reader.read();
             if (image.isNull())
                 throw ScenarioError{QStringLiteral("cannot read picture %1").arg(args[0])};
             r.services_.clipboard.setPicture(
                 Picture::fromImage(image, QStringLiteral("clipboard")));
         }},
        // As the viewer asks for a picture at the size it draws it (0 0: full resolution).
        {"rendition", "REF W H [prefetch]", 3, 4, Stage::AfterLaunch,
         [](ScenarioRunner& r, Args args) {
             if (args.size() == 4 && args[3] != u"prefetch")
                 throw ScenarioError{QStringLiteral("usage: rendition REF W H [prefetch]")};
             const auto& image = r.resolveAs<ImageElement>(args[0], "image element");
             r.app().pictureStore().request(
                 image.picture(), QSize(r.integer(args[1]), r.integer(args[2])),
                 args.size() == 4 ? RenditionPriority::Prefetch : RenditionPriority::Now);
         }},
        // A file changed behind the program's back, as by another program.
        {"copy-file", "FROM TO", 2, 2, any,
         [](ScenarioRunner& r, Args args) {
             const QString to = r.path(args[1]);
             QFile::remove(to);
             if (!QFile::copy(r.path(args[0]), to))
                 throw ScenarioError{QStringLiteral("cannot copy %1 to %2").arg(args[0], args[1])};
         }},
        // Files saved over again and again by another program while the scenario goes
        // on, until `stop-rewriting` or the end of the run.
        {"rewrite-files", "FILE ...", 1, std::numeric_limits<qsizetype>::max(), any,
         [](ScenarioRunner& r, Args args) {
             if (r.rewriter_)
                 throw ScenarioError{QStringLiteral("files are being rewritten already")};
             QStringList paths;
             for (const QString& file : args)
                 paths.append(r.path(file));
             r.rewriter_ = std::make_unique<FileRewriter>(paths);
         }},
        {"stop-rewriting", "", 0, 0, any, [](ScenarioRunner& r, Args) { r.rewriter_.reset(); }},
        // Every write fails from now on, as on a full disk, a read-only place or where
        // writing is not allowed; `off` lets writes through again.
        {"refuse-writes", "full|read-only|forbidden|off", 1, 1, any,
         [](ScenarioRunner& r, Args args) {
             static const QHash<QString, int> failures = {
                 {"full", ENOSPC}, {"read-only", EROFS}, {"forbidden", EACCES}, {"off", 0}};
             if (!failures.contains(args[0]))
                 throw ScenarioError{
                     QStringLiteral("usage: refuse-writes full|read-only|forbidden|off")};
             r.services_.files.refuseWrites(failures.value(args[0]));
         }},
        // Off: the viewer decodes nothing ahead, so each step finds its picture cold.
        {"prefetch", "on|off", 1, 1, any,
         [](ScenarioRunner& r, Args args) {
             if (args[0] != u"on" && args[0] != u"off")
                 throw ScenarioError{QStringLiteral("usage: prefetch on|off")};
             r.app().pictureStore().setPrefetching(args[0] == u"on");
         }},
        {"dump", "[REF]", 0, 1, any,
         [](ScenarioRunner& r, Args args) {
             r.out_ << describe(r.stateOf(args.isEmpty() ? QString() : args[0])) << '\n';
             r.out_.flush();
         }},
        // The state of each REF as `dump` prints it, into FILE: two runs compared
        // element by element with expect-same-file.
        {"save-dump", "FILE REF ...", 2, std::numeric_limits<qsizetype>::max(), any,
         [](ScenarioRunner& r, Args args) {
             QJsonObject states;
             for (const QString& reference : args.mid(1))
                 states[reference] = r.stateOf(reference);
             QFile file(r.path(args[0]));
             if (!file.open(QIODevice::WriteOnly) || file.write(describe(states).toUtf8()) < 0)
                 throw ScenarioError{QStringLiteral("cannot write %1").arg(args[0])};
         }},
        {"save-clipboard", "FILE", 1, 1, any,
         [](ScenarioRunner& r, Args args) {
             const Picture picture = r.services_.clipboard.picture();
             if (picture.isNull())
                 throw ScenarioError{QStringLiteral("the clipboard holds no picture")};
             if (!picture.image().save(r.path(args[0]), "PNG"))
                 throw ScenarioError{QStringLiteral("cannot write %1").arg(args[0])};
         }},
        {"render", "FORM FILE", 2, 2, any, [](ScenarioRunner& r, Args args) { r.render(args); }},
        {"expect", "PATH VALUE", 2, 2, any, [](ScenarioRunner& r, Args args) { r.expect(args); }},
        {"expect-file", "FILE \"text\"|exists|absent", 2, 2, any,
         [](ScenarioRunner& r, Args args) { r.expectFile(args); }},
        // A file or folder moved by another program (photos going with their collage).
        {"move-path", "FROM TO", 2, 2, any,
         [](ScenarioRunner& r, Args args) {
             if (!QDir().rename(r.path(args[0]), r.path(args[1])))
                 throw ScenarioError{QStringLiteral("cannot move %1 to %2").arg(args[0], args[1])};
         }},
        // Two files hold the same bytes (a collage saved twice, two renderings).
        {"expect-same-file", "FILE FILE", 2, 2, any,
         [](ScenarioRunner& r, Args args) {
             QByteArray contents[2];
             for (int i = 0; i < 2; ++i) {
                 QFile file(r.path(args[i]));
                 if (!file.open(QIODevice::ReadOnly))
                     throw ScenarioError{QStringLiteral("cannot read %1").arg(args[i])};
                 contents[i] = file.readAll();
             }
             if (contents[0] != contents[1])
                 throw ScenarioError{QStringLiteral("%1 and %2 differ").arg(args[0], args[1])};
         }},
        {"expect-pixel", "FILE X Y COLOUR [TOLERANCE]", 4, 5, any,
         [](ScenarioRunner& r, Args args) {
             expectPixel(r.path(args[0]), args[0], r.integer(args[1]), r.integer(args[2]),
                         r.integer(args[3]), args.size() == 5 ? r.integer(args[4]) : 0);
         }},
        {"expect-picture", "FILE FORMAT W H", 4, 4, any,
         [](ScenarioRunner& r, Args args) {
             expectPicture(r.path(args[0]), args[0], args[1], r.integer(args[2]),
                           r.integer(args[3]));
         }},
        {"expect-encoding", "FILE utf-8|shift_jis", 2, 2, any,
         [](ScenarioRunner& r, Args args) {
             QFile file(r.path(args[0]));
             if (!file.open(QIODevice::ReadOnly))
                 throw ScenarioError{QStringLiteral("cannot read %1").arg(args[0])};
             const auto decoded = decodeText(file.readAll());
             const QString found = !decoded ? QStringLiteral("neither")
                                   : decoded->encoding == TextEncoding::Utf8
                                       ? QStringLiteral("utf-8")
                                       : QStringLiteral("shift_jis");
             if (found != args[1])
                 throw ScenarioError{
                     QStringLiteral("expected %1 in %2, found %3").arg(args[0], args[1], found)};
         }},
    };
}

QJsonValue ScenarioRunner::stateOf(const QString& reference)
{
    const QJsonObject whole = state();
    if (reference.isEmpty())
        return whole;
    // Any path of the dump (a window's variable too); an element that is not there says
    // why as the other commands do.
    if (const auto found = lookup(whole, reference))
        return *found;
    resolve(reference);
    throw ScenarioError{QStringLiteral("no element %1").arg(reference)};
}

void ScenarioRunner::render(const QStringList& args)
{
    const Target target = resolve(args[0]);
    if (target.control || target.menu)
        throw ScenarioError{QStringLiteral("%1 is not a window").arg(args[0])};
    if (!renderer_)
        throw ScenarioError{QStringLiteral("rendering is not available")};
    const double ratio = app().devicePixelRatio();
    QImage shown = renderer_(*target.form, ratio);
    // What the painters asked of the picture store arrives, and the window repaints.
    if (services_.background.runPending() > 0)
        shown = renderer_(*target.form, ratio);
    if (!shown.save(path(args[1]), "PNG"))
        throw ScenarioError{QStringLiteral("cannot write %1").arg(args[1])};
}

void ScenarioRunner::expect(const QStringList& args)
{
    // `$HERE` is the scenario's folder, so that full paths can be expected.
    const QString expected = QString(args[1]).replace(QStringLiteral("$HERE"), workingDirectory_);
    const auto actual = lookup(state(), args[0]);
    if (expected == u"absent") {
        if (actual)
            throw ScenarioError{QStringLiteral("expected %1 to be absent, found %2")
                                    .arg(args[0], describe(*actual))};
        return;
    }
    if (!actual)
        throw ScenarioError{
            QStringLiteral("expected %1 = %2, found nothing").arg(args[0], expected)};
    if (!matches(*actual, expected))
        throw ScenarioError{
            QStringLiteral("expected %1 = %2, found %3").arg(args[0], expected, describe(*actual))};
}

void ScenarioRunner::expectFile(const QStringList& args)
{
    // A file's existence, or its text (UTF-8 when valid, else Shift_JIS).
    QFile file(path(args[0]));
    const bool exists = file.exists();
    if (args[1] == u"exists" || args[1] == u"absent") {
        if (exists != (args[1] == u"exists"))
            throw ScenarioError{QStringLiteral("expected %1 to be %2").arg(args[0], args[1])};
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw ScenarioError{QStringLiteral("cannot read %1").arg(args[0])};
    const auto decoded = decodeText(file.readAll());
    const QString text = decoded ? decoded->text : QString();
    if (text != args[1])
        throw ScenarioError{QStringLiteral("expected %1 to hold %2, found %3")
                                .arg(args[0], describe(args[1]), describe(text))};
}

} // namespace tavro::script
