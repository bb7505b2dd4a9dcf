#pragma once

#include "forms/control.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <vector>

namespace tavro {

class Form;

// A menu item: a top-level menu, a sub-menu or a command; "-" is a separator. Like a
// control, it takes an id when it is made.
class MenuItem
{
public:
    MenuItem(Form& form, QString name, int index, QString caption);

    Form& form() const { return form_; }
    ObjectId id() const { return id_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }
    QString reference() const;

    const QString& caption() const { return caption_; }
    bool isSeparator() const { return caption_ == QLatin1String("-"); }
    bool isChecked() const { return checked_; }
    void setChecked(bool checked);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isVisible() const { return visible_; }
    // The key (key-down code) that clicks the item from anywhere in its window; 0: none.
    int shortcutKey() const { return shortcutKey_; }
    void setShortcutKey(int keyCode);
    // A key with modifiers that runs the item, as the toolkit writes it ("Ctrl+P"): the
    // key-down codes carry no modifiers, so the desktop's menu bar takes it. Empty: none.
    const QString& shortcut() const { return shortcut_; }
    void setShortcut(const QString& keys) { shortcut_ = keys; }

    MenuItem* parent() const { return parent_; }
    const std::vector<MenuItem*>& children() const { return children_; }
    void addChild(MenuItem* child);

    // The click event; items of one array share it and receive their index.
    std::function<void()> onClick;
    void userClick();

    void dump(QJsonObject& out) const;

private:
    Form& form_;
    ObjectId id_;
    QString name_;
    int index_;
    QString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    int shortcutKey_ = 0;
    QString shortcut_;
    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> children_;
};

} // namespace tavro
