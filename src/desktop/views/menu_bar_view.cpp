/*
 * Builds a window's menu bar from the form's menu items and keeps it matching them. The
 * constructor walks the items through addItem, which makes one QAction per item and records it by
 * item id in actions_. When popups come later, each of the bar's sub-menus is queued in unfilled_
 * and filled by fillPopups. syncFromState copies visibility, caption, availability and tick from
 * the items, found by id, onto those actions. Choosing an item sends a click through the form's
 * gesture component rather than acting itself.
 */
#include "views/menu_bar_view.h"

#include "views/input_codes.h"
#include "views/widgets/text_look.h"

#include "forms/form.h"
#include "forms/gesture_composer.h"
#include "forms/menu.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tavro::desktop {
namespace {

// A shortcut's name after a tab shows at the menu's right edge; the key itself is the
// core's to handle, so no Qt shortcut is registered.
QString actionText(const MenuItem& item)
{
    const QString caption = plainCaption(item.caption());
    // A key code of zero gives an empty name, and an empty name adds no tab, so the caption stands
    // alone.
    const QString key = item.shortcutKey() ? keyNameOf(item.shortcutKey()) : QString();
    return key.isEmpty() ? caption : caption + u'\t' + key;
}

} // namespace

MenuBarView::MenuBarView(ViewContext& context, Form& form, QMenuBar& bar, Popups popups)
    : context_(context), popupsLater_(popups == Popups::Later)
{
    for (MenuItem* item : form.menuBar())
        addItem(*item, &bar, nullptr);
}

void MenuBarView::addItem(MenuItem& item, QMenuBar* bar, QMenu* menu)
{
    // Callers pass exactly one of the bar and the menu; every action and sub-menu made here is a
    // child of that owner.
    QWidget* owner = bar ? static_cast<QWidget*>(bar) : static_cast<QWidget*>(menu);
    QAction* action = nullptr;
    if (!item.children().empty()) {
        auto* sub = new QMenu(plainCaption(item.caption()), owner);
        // Only the bar's own sub-menus are deferred: deeper ones are filled along with their
        // parent, since fillPopups calls addItem with a null bar.
        if (bar && popupsLater_) {
            unfilled_.emplace_back(item.id(), sub);
            // Opening any deferred menu fills every queued one; after that the queue is empty, so
            // later openings return at once.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [this] { fillPopups(); });
        } else {
            for (MenuItem* child : item.children())
                addItem(*child, nullptr, sub);
        }
        // Recording the sub-menu's own action lets syncFromState hide or disable the whole
        // sub-menu.
        action = sub->menuAction();
    } else if (item.isSeparator()) {
        action = new QAction(owner);
        action->setSeparator(true);
    } else {
        action = new QAction(actionText(item), owner);
        if (!item.shortcuts().isEmpty()) {
            QList<QKeySequence> keys;
            for (const QString& keySequence : item.shortcuts())
                keys.append(QKeySequence(keySequence, QKeySequence::PortableText));
            action->setShortcuts(keys);
            // The sheet window has no menu of its own: its keys reach the main window's.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        // The handle is taken now and the form is looked up when the action fires, so a destroyed
        // form yields no click.
        const ElementHandle clicked = ElementHandle::of(item);
        QObject::connect(action, &QAction::triggered, action, [this, clicked] {
            if (Form* form = context_.form())
                form->host().gestures().click(clicked);
        });
    }
    owner->addAction(action);
    // An item whose id is already recorded replaces the earlier action in the map.
    actions_[item.id()] = action;
}

void MenuBarView::fillPopups()
{
    const Form* form = context_.form();
    if (!form || unfilled_.empty())
        return;
    // The queue is taken out and emptied before any menu is filled, so a call made during the loop
    // finds nothing to do and no menu is filled twice.
    const auto unfilled = std::move(unfilled_);
    unfilled_.clear();
    for (const auto& [id, sub] : unfilled) {
        // A menu whose item is no longer found stays empty.
        if (MenuItem* item = form->menuById(id)) {
            for (MenuItem* child : item->children())
                addItem(*child, nullptr, sub);
        }
    }
    // The new items take the state's ticks, captions and availability.
    syncFromState();
}

void MenuBarView::syncFromState()
{
    const Form* form = context_.form();
    if (!form)
        return;
    for (auto& [id, action] : actions_) {
        const MenuItem* item = form->menuById(id);
        if (!item)
            continue;
        // Each setter runs only on a difference, so a sync with nothing new changes no action.
        if (action->isVisible() != item->isVisible())
            action->setVisible(item->isVisible());
        // A separator takes only its visibility from the item.
        if (item->isSeparator())
            continue;
        const QString caption = actionText(*item);
        if (action->text() != caption)
            action->setText(caption);
        if (action->isEnabled() != item->isEnabled())
            action->setEnabled(item->isEnabled());
        // Only a ticked item is checkable, so unticked ones show no empty box.
        if (action->isCheckable() != item->isChecked())
            action->setCheckable(item->isChecked());
        // The checkable flag is set first, since Qt checks only checkable actions.
        if (action->isChecked() != item->isChecked())
            action->setChecked(item->isChecked());
    }
}

// Gives null for an item that has no action, such as one inside a menu not yet filled.
QAction* MenuBarView::actionOf(const MenuItem& item) const
{
    auto found = actions_.find(item.id());
    return found == actions_.end() ? nullptr : found->second;
}

} // namespace tavro::desktop
