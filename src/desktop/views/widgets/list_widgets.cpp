/*
 * Views for the file, folder and drive lists. Each one shows its control's items and its
 * selection, path or drive, and sends the user's choice back through binding().deliver(). The file
 * and folder lists pass the mouse events on their entries to the window's pointer input through
 * forwardPointer. They also record the row of the last press, so releaseClicks can tell whether a
 * release falls on that same entry. syncFromState rebuilds the entries only when the items change.
 * The syncing_ flag or a signal blocker keeps those changes from being sent back as user choices.
 * The folder list shows blank icons until its entries are first painted, then swaps in the style's
 * icons.
 */
#include "views/widgets/list_widgets.h"

#include "views/widgets/text_look.h"

#include "base/errors.h"
#include "forms/list_controls.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace tavro::desktop {
namespace {

// The entry that leads to the parent folder.
const QString UpEntry = QStringLiteral("..");

// Gives the toolkit's mouse input on a list's entries to the window, whose gesture
// component makes the list's clicks of it; the list still selects as it does. A press
// notes the entry under it first, for `releaseClicks`.
void forwardPointer(const ControlView& view, QListWidget& list, QEvent* event, int& pressedRow)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Gives -1 when the press falls below the last entry.
        pressedRow =
            list.indexAt(static_cast<const QMouseEvent&>(*event).position().toPoint()).row();
        [[fallthrough]];
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // The event is in viewport coordinates, so the viewport goes with it.
        view.binding().context().pointerInput(list.viewport(),
                                              static_cast<const QMouseEvent&>(*event));
        break;
    default:
        break;
    }
}

// Whether `pixelInList` lies on the entry pressed last.
bool onPressedEntry(const QListWidget& list, QPoint pixelInList, int pressedRow)
{
    // pixelInList is in the list widget's coordinates; indexAt needs viewport ones. Empty space
    // gives -1, which never matches, even when the recorded row is also -1.
    const int row = list.indexAt(list.viewport()->mapFrom(&list, pixelInList)).row();
    return row >= 0 && row == pressedRow;
}

} // namespace

FileListWidget::FileListWidget(ViewContext& context, Control& control, QWidget* parent)
    : QListWidget(parent), ControlView(context, control)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Equal row heights let the view skip measuring each entry.
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { userSelected(); });
}

bool FileListWidget::viewportEvent(QEvent* event)
{
    // The gesture component sees the event first; the base class still handles it and decides the
    // return value.
    forwardPointer(*this, *this, event, pressedRow_);
    return QListWidget::viewportEvent(event);
}

bool FileListWidget::releaseClicks(QPoint pixel) const
{
    return onPressedEntry(*this, pixel, pressedRow_);
}

void FileListWidget::userSelected()
{
    if (syncing_)
        return;
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows lists rows in the order they were picked. Sorting means that Ctrl-clicking row
    // 5 and then row 2 delivers {2, 5}.
    std::sort(rows.begin(), rows.end());
    binding().deliver([&rows](Control& list) { static_cast<FileList&>(list).setSelected(rows); });
}

void FileListWidget::syncFromState(Control& control)
{
    const auto& list = static_cast<const FileList&>(control);
    // clear(), addItems and setSelected all emit itemSelectionChanged; the flag keeps userSelected
    // from sending those back.
    syncing_ = true;
    applyTextLook(*this, list, binding().context().scale(), QPalette::Base, QPalette::Text);
    const auto mode = list.multiSelect() ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection;
    if (selectionMode() != mode)
        setSelectionMode(mode);
    if (list.items() != items_) {
        items_ = list.items();
        clear();
        addItems(items_);
    }
    // A rebuild clears the selection, so every row's state is applied again, changing only the
    // rows that differ.
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        const bool selected = list.isSelected(row);
        if (entry->isSelected() != selected)
            entry->setSelected(selected);
    }
    syncing_ = false;
}

FolderListWidget::FolderListWidget(ViewContext& context, Control& control, QWidget* parent)
    : QWidget(parent), ControlView(context, control), pathLine_(new QLabel(this)),
      entries_(new QListWidget(this))
{
    // Paints the window-role colour that applyTextLook gives the path line.
    pathLine_->setAutoFillBackground(true);
    pathLine_->setContentsMargins(4, 1, 4, 1);
    entries_->setSelectionMode(QAbstractItemView::SingleSelection);
    entries_->setIconSize(QSize(16, 16));
    // The blank has the real icon size, so rows are laid out at their final height before the real
    // icons come.
    QPixmap blank(entries_->iconSize());
    blank.fill(Qt::transparent);
    folderIcon_ = upIcon_ = QIcon(blank);
    // itemActivated covers the double-click and Enter.
    connect(entries_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { open(item); });
    // A list's mouse and paint events go to its viewport, not to the list or to this widget.
    entries_->viewport()->installEventFilter(this);
}

bool FolderListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == entries_->viewport()) {
        forwardPointer(*this, *entries_, event, pressedRow_);
        // Queued only once. The zero-delay timer runs after the current paint finishes, so the
        // first frame draws with the blanks.
        if (event->type() == QEvent::Paint && !iconsQueued_) {
            iconsQueued_ = true;
            QTimer::singleShot(0, this, [this] { takeStandardIcons(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FolderListWidget::releaseClicks(QPoint pixel) const
{
    // pixel is in this widget's coordinates; it is mapped into the list's own coordinates, which
    // onPressedEntry maps on to the viewport.
    return onPressedEntry(*entries_, entries_->mapFrom(this, pixel), pressedRow_);
}

QString FolderListWidget::folderOf(const QString& path, const QString& entry)
{
    // For example, path C:/a/b gives C:/a for "..", and C:/a/b/sub for "sub".
    if (entry == UpEntry)
        return QDir::cleanPath(path + QStringLiteral("/.."));
    return QDir::cleanPath(path + QLatin1Char('/') + entry);
}

void FolderListWidget::open(QListWidgetItem* item)
{
    if (!item)
        return;
    // Built from path_, the folder last shown, not read again from the state.
    const QString target = folderOf(path_, item->text());
    // A folder that cannot be read leaves the list where it was.
    binding().deliver([&target](Control& list) {
        skipOnFailure([&] { static_cast<FolderList&>(list).setPath(target); });
    });
}

void FolderListWidget::resizeEvent(QResizeEvent*)
{
    // The path line takes its preferred height. The entries take the rest, which is never less
    // than 0 when the widget is shorter than the line.
    const int lineHeight = pathLine_->sizeHint().height();
    pathLine_->setGeometry(0, 0, width(), lineHeight);
    entries_->setGeometry(0, lineHeight, width(), std::max(0, height() - lineHeight));
}

void FolderListWidget::syncFromState(Control& control)
{
    const auto& list = static_cast<const FolderList&>(control);
    const TwipsScale scale = binding().context().scale();
    applyTextLook(*entries_, list, scale, QPalette::Base, QPalette::Text);
    applyTextLook(*pathLine_, list, scale, QPalette::Window, QPalette::WindowText);
    // Colours are applied on every sync; the rebuild is skipped when neither the path nor the
    // items changed.
    if (list.path() == path_ && list.items() == items_)
        return;
    path_ = list.path();
    items_ = list.items();
    pathLine_->setText(QDir::toNativeSeparators(path_));
    pathLine_->setToolTip(pathLine_->text());
    entries_->clear();
    // No ".." for an empty path or a root folder.
    if (!path_.isEmpty() && !QDir(path_).isRoot())
        entries_->addItem(new QListWidgetItem(iconOf(UpEntry), UpEntry));
    for (const QString& name : items_)
        entries_->addItem(new QListWidgetItem(folderIcon_, name));
    // Lays the two parts out again; the event argument is not read.
    resizeEvent(nullptr);
}

const QIcon& FolderListWidget::iconOf(const QString& entry) const
{
    return entry == UpEntry ? upIcon_ : folderIcon_;
}

void FolderListWidget::takeStandardIcons()
{
    folderIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
    upIcon_ = style()->standardIcon(QStyle::SP_FileDialogToParent);
    for (int row = 0; row < entries_->count(); ++row) {
        QListWidgetItem* entry = entries_->item(row);
        // iconOf chooses by the entry's text, so ".." gets the up icon and every other entry gets
        // the folder icon.
        entry->setIcon(iconOf(entry->text()));
    }
}

DriveListWidget::DriveListWidget(ViewContext& context, Control& control, QWidget* parent)
    : QComboBox(parent), ControlView(context, control)
{
    // textActivated fires only when the user picks an item, not when sync sets the index.
    connect(this, &QComboBox::textActivated, this, [this](const QString& picked) {
        binding().deliver(
            [&picked](Control& list) { static_cast<DriveList&>(list).setDrive(picked); });
    });
}

void DriveListWidget::syncFromState(Control& control)
{
    const auto& list = static_cast<const DriveList&>(control);
    applyTextLook(*this, list, binding().context().scale(), QPalette::Base, QPalette::Text);
    // Blocks the box's signals until the end of the sync.
    const QSignalBlocker quiet(this);
    if (list.items() != items_) {
        items_ = list.items();
        clear();
        addItems(items_);
    }
    // indexOf gives -1 for a drive that is not among the items, and setCurrentIndex(-1) then shows
    // no entry.
    const int current = static_cast<int>(items_.indexOf(list.drive()));
    if (currentIndex() != current)
        setCurrentIndex(current);
}

} // namespace tavro::desktop
