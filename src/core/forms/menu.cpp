/*
 * Menu items hold their own state and report each change to their form: every setter stores the
 * value and then calls the form's changed(). addChild links parent and child both ways, and dump
 * writes the visible state for the state dump.
 */
#include "menu.h"

#include "forms/form.h"

namespace tavro {

MenuItem::MenuItem(Form& form, QString name, int index, QString caption)
    : form_(form), id_(form.host().newObjectId()), name_(std::move(name)), index_(index),
      caption_(std::move(caption))
{
}

QString MenuItem::reference() const
{
    QString reference = form_.name() + u'.' + name_;
    // An index of -1 or below means the item is not in an array. Form "Main", name "mnuFile",
    // index 2 gives "Main.mnuFile(2)"; with index -1 it gives "Main.mnuFile".
    if (index_ >= 0)
        reference += QStringLiteral("(%1)").arg(index_);
    return reference;
}

void MenuItem::setCaption(const QString& caption)
{
    caption_ = caption;
    form_.changed();
}

void MenuItem::setChecked(bool checked)
{
    checked_ = checked;
    form_.changed();
}

void MenuItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
    form_.changed();
}

void MenuItem::setShortcutKey(int keyCode)
{
    shortcutKey_ = keyCode;
    form_.changed();
}

void MenuItem::addChild(MenuItem* child)
{
    // The parent is set before the child is listed, so parent() and children() agree.
    child->parent_ = this;
    children_.push_back(child);
}

void MenuItem::userClick()
{
    // An item with no handler ignores the click.
    if (onClick)
        onClick();
}

void MenuItem::dump(QJsonObject& out) const
{
    out[QStringLiteral("Caption")] = caption_;
    out[QStringLiteral("Checked")] = checked_;
    out[QStringLiteral("Enabled")] = enabled_;
    out[QStringLiteral("Visible")] = visible_;
    // With no shortcuts the key is left out of the dump.
    if (!shortcuts_.isEmpty())
        out[QStringLiteral("Shortcut")] = shortcuts_.join(QStringLiteral(", "));
}

} // namespace tavro
