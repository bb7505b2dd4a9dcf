#pragma once

#include "forms/control.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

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
    void setCaption(const QString& caption);
    bool isSeparator() const { return caption_ == QLatin1String("-"); }
    bool isChecked() const { return checked_; }
    void setChecked(bool checked);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isVisible() const { return visible_; }
    // The key (key-down code) that clicks the item from anywhere in its window; 0: none.
    int shortcutKey() const { return shortcutKey_; }
    void setShortcutKey(int keyCode);
    // Key sequences with modifiers that click the item from any window of the program, in
    // the portable text form ("Ctrl+Shift+S"); the platform's menu takes them.
    const QStringList& shortcuts() const { return shortcuts_; }
    void setShortcuts(QStringList shortcuts) { shortcuts_ = std::move(shortcuts); }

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
    QStringList shortcuts_;
    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> children_;
};

} // namespace tavro
