#include "scripted_services.h"

#include "forms/form.h"

#include <QJsonObject>
#include <QPdfWriter>

#include <algorithm>

namespace tavro::script {

int ScriptedMessageBoxes::show(const QString& text, const QString& title, MessageButtons buttons)
{
    int answer = AnswerOk;
    // A queued answer is taken for every box, even an OK-only one, which then replaces it with OK.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    QString buttonNames;
    switch (buttons) {
    case MessageButtons::Ok:
        answer = AnswerOk;
        buttonNames = QStringLiteral("OK");
        break;
    case MessageButtons::OkCancel:
        buttonNames = QStringLiteral("OKCancel");
        break;
    case MessageButtons::YesNoCancel:
        // OK, or an empty queue, takes the default button: Yes.
        if (answer != AnswerNo && answer != AnswerCancel)
            answer = AnswerYes;
        buttonNames = QStringLiteral("YesNoCancel");
        break;
    }
    QJsonObject entry;
    entry[QStringLiteral("Text")] = text;
    entry[QStringLiteral("Title")] = title;
    entry[QStringLiteral("Buttons")] = buttonNames;
    // The logged answer is the one returned, after the button kind has adjusted it.
    entry[QStringLiteral("Answer")] = answer;
    log_.append(entry);
    return answer;
}

QString ScriptedFolderPicker::pickFolder(const QString& prompt)
{
    // The prompt is recorded even when the pick is a cancel.
    prompts_.append(prompt);
    if (picks_.empty())
        return QString();
    QString path = picks_.front();
    picks_.pop_front();
    return path;
}

QString ScriptedFileDialogs::chooseFile(const FileChoice& choice)
{
    QJsonObject entry;
    entry[QStringLiteral("Purpose")] = choice.purpose == FileChoice::Purpose::Open
                                           ? QStringLiteral("Open")
                                           : QStringLiteral("Save");
    entry[QStringLiteral("Title")] = choice.title;
    // For example "Pictures (*.png *.jpg)".
    entry[QStringLiteral("Filter")] =
        QStringLiteral("%1 (%2)").arg(choice.filterName, choice.patterns.join(u' '));
    entry[QStringLiteral("Folder")] = choice.folder;
    entry[QStringLiteral("Name")] = choice.suggestedName;
    QString path;
    // An empty path means the dialog was cancelled.
    if (!picks_.empty()) {
        path = picks_.front();
        picks_.pop_front();
    }
    entry[QStringLiteral("Answer")] = path;
    log_.append(entry);
    return path;
}

bool ScriptedPrinting::print(const PrintJob& job)
{
    QJsonObject entry;
    entry[QStringLiteral("Title")] = job.title;
    const QSizeF paper = job.layout.pageSize().size(QPageSize::Millimeter);
    // Page sizes are given in portrait, so landscape swaps the sides and the entry reads width by
    // height as printed: A4 landscape gives 297 x 210 mm.
    const bool landscape = job.layout.orientation() == QPageLayout::Landscape;
    entry[QStringLiteral("Paper")] = QStringLiteral("%1 x %2 mm")
                                         .arg(landscape ? paper.height() : paper.width())
                                         .arg(landscape ? paper.width() : paper.height());
    entry[QStringLiteral("Resolution")] = job.dotsPerInch;
    QString path;
    if (!targets_.empty()) {
        path = targets_.front();
        targets_.pop_front();
    }
    entry[QStringLiteral("Answer")] = path;
    log_.append(entry);
    // A cancel is still logged but prints nothing.
    if (path.isEmpty())
        return false;
    // A PDF printer: the pages as a print dialog's "print to file" makes them.
    QPdfWriter writer(files_.absolute(path));
    writer.setResolution(job.dotsPerInch);
    writer.setTitle(job.title);
    writer.setPageLayout(job.layout);
    job.paint(writer, job.dotsPerInch);
    return true;
}

void ScriptedBackgroundWork::run(int priority, std::function<void()> work,
                                 std::function<void()> finished)
{
    // nextOrder_ breaks ties between equal priorities, first queued first.
    queue_.push_back({priority, nextOrder_++, std::move(work), std::move(finished)});
}

int ScriptedBackgroundWork::runPending()
{
    int ran = 0;
    while (!queue_.empty()) {
        // The comparator ranks higher priority as smaller, so min_element picks the highest
        // priority, earliest queued: of (1, order 0), (3, order 1) and (3, order 2), order 1 runs
        // first.
        const auto next =
            std::min_element(queue_.begin(), queue_.end(), [](const Item& a, const Item& b) {
                return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
            });
        // The item leaves the queue before it runs, so work it queues in turn is picked up by this
        // same loop.
        const Item item = std::move(*next);
        queue_.erase(next);
        if (item.work)
            item.work();
        // finished runs right after its own work, before the next item is chosen.
        if (item.finished)
            item.finished();
        ++ran;
    }
    return ran;
}

void ScriptedModalHost::runModal(Form& form)
{
    // A modal showing with no hook or no queued block fails the scenario.
    if (!runBlock || !runBlock(form))
        throw ScenarioError{
            QStringLiteral("%1 shown modal with no modal block queued").arg(form.name())};
}

// Every write, whole or as made, comes here.
bool ScriptedFileSystem::writeAtomicallyAsMade(const QString& path, const FileProducer& produce,
                                               QString* error, bool* nameAtFault)
{
    // A refusal code of 0 lets writes through to the machine's file system.
    if (refusal_ == 0)
        return LocalFileSystem::writeAtomicallyAsMade(path, produce, error, nameAtFault);
    if (error)
        *error = describeWriteFailure(refusal_);
    if (nameAtFault)
        *nameAtFault = isNameFault(refusal_);
    return false;
}

} // namespace tavro::script
