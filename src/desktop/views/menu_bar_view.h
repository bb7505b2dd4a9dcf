#pragma once

#include "views/view_context.h"

#include "forms/control.h"

#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace tavro {
class MenuItem;
}

namespace tavro::desktop {

// A window's menu bar built from its menu items: sub-menus, separators, ticks and
// disabled items as the state has them; choosing an item clicks it through the gesture
// component. Items are known by their ids, as controls are.
class MenuBarView
{
public:
    MenuBarView(ViewContext& context, Form& form, QMenuBar& bar);

    void syncFromState();
    QAction* actionOf(const MenuItem& item) const;

private:
    void addItem(MenuItem& item, QMenuBar* bar, QMenu* menu);

    ViewContext& context_;
    std::map<ObjectId, QAction*> actions_; // by menu item id
};

} // namespace tavro::desktop
