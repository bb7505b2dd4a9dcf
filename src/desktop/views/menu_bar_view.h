#pragma once

#include "views/view_context.h"

#include "forms/control.h"

#include <map>
#include <utility>
#include <vector>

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
    // Popups later: the bar's titles are made at once, the menus' items when
    // `fillPopups` runs or a menu first opens (a window's first frame shows the bar
    // alone).
    enum class Popups
    {
        Now,
        Later
    };

    MenuBarView(ViewContext& context, Form& form, QMenuBar& bar, Popups popups = Popups::Now);

    void syncFromState();
    void fillPopups();
    QAction* actionOf(const MenuItem& item) const;

private:
    void addItem(MenuItem& item, QMenuBar* bar, QMenu* menu);

    ViewContext& context_;
    bool popupsLater_;
    std::map<ObjectId, QAction*> actions_;              // by menu item id
    std::vector<std::pair<ObjectId, QMenu*>> unfilled_; // the bar's menus, by item id
};

} // namespace tavro::desktop
