#pragma once

#include "views/control_view.h"

#include <QComboBox>
#include <QListWidget>

class QLabel;

namespace tavro::desktop {

// A file list with extended selection (click, shift-click range, control-click toggle);
// the entries and the selection are those of the state. The mouse on it goes to the
// gesture component, which makes the list's clicks and double-clicks; a click is a press
// and release on one entry.
class FileListWidget : public QListWidget, public ControlView
{
public:
    FileListWidget(ViewContext& context, Control& control, QWidget* parent);
    QWidget* widget() override { return this; }
    void syncFromState(Control& control) override;
    bool releaseClicks(QPoint pixel) const override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    int pressedRow_ = -1;
    void userSelected();

    QStringList items_;
    bool syncing_ = false;
};

// A folder list: the folder shown on top, then ".." to go up and its subfolders.
// Double-click or Enter opens an entry. The mouse goes to the gesture component as on a
// file list.
class FolderListWidget : public QWidget, public ControlView
{
public:
    FolderListWidget(ViewContext& context, Control& control, QWidget* parent);
    QWidget* widget() override { return this; }
    void syncFromState(Control& control) override;
    bool releaseClicks(QPoint pixel) const override;

    QListWidget* entries() const { return entries_; }
    // The folder an entry of the list leads to.
    static QString folderOf(const QString& path, const QString& entry);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(QListWidgetItem* item);
    const QIcon& iconOf(const QString& entry) const;
    void takeStandardIcons();

    QLabel* pathLine_;
    QListWidget* entries_;
    int pressedRow_ = -1;
    // The style's folder icons come from the icon theme, a lookup and a decode that the
    // window's first frame need not wait for: until the entries are first drawn they
    // show a blank of the same size.
    bool iconsQueued_ = false;
    QIcon folderIcon_;
    QIcon upIcon_;
    QString path_;
    QStringList items_;
};

// A drive list: picking a drive sets it in the state.
class DriveListWidget : public QComboBox, public ControlView
{
public:
    DriveListWidget(ViewContext& context, Control& control, QWidget* parent);
    QWidget* widget() override { return this; }
    void syncFromState(Control& control) override;

private:
    QStringList items_;
};

} // namespace tavro::desktop
