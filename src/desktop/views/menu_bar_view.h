#pragma once

#include "views/view_context.h"

#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace tavro {
class MenuItem;
}

namespace tavro::desktop {

// A window's menu bar built from its menu items: sub-menus, separators, ticks and
// disabled items as the state has them; choosing an item clicks it.
class MenuBarView
{
public:
    MenuBarView(ViewContext& context, Form& form, QMenuBar& bar);

    void syncFromState();
    QAction* actionOf(const MenuItem& item) const;

private:
    void addItem(MenuItem& item, QMenuBar* bar, QMenu* menu);

    ViewContext& context_;
    std::map<MenuItem*, QAction*> actions_;
};

} // namespace tavro::desktop
