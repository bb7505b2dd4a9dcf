#pragma once

#include <QTimer>

#include <functional>
#include <list>
#include <map>

#include "base/rendition_key.h"
#include "forms/control.h"

namespace tavro {
class Application;
class Form;
} // namespace tavro

namespace tavro::desktop {

class FormView;

// Owns one window view per loaded form. The core reports every change; the views are
// brought up to date once the change burst is over, and at once before anything modal
// or a pass over pending events, so that the user always sees the current state.
class ViewManager
{
public:
    explicit ViewManager(Application& app);
    ~ViewManager();
    ViewManager(const ViewManager&) = delete;
    ViewManager& operator=(const ViewManager&) = delete;

    // Creates views for new forms, drops those of destroyed forms, redraws the rest.
    void syncNow();
    // As `syncNow`, but views are made for shown forms alone and their menus' items are
    // left for later: the first frame need not wait for the hidden windows' views nor
    // the menus, which the next sync makes.
    void syncShownNow();
    // Shows `form` modal: returns once it is hidden or destroyed (or the program ended).
    void runModal(Form& form);
    // Runs one user event on the core (`Application::runEvent`).
    void deliver(const std::function<void()>& event);

    FormView* viewOf(const Form& form) const;
    FormView* viewOf(const QString& formName) const;

    // Called once when the application has ended.
    std::function<void()> onEnded;

private:
    void sync(bool shownOnly);
    void stateChanged();
    void pictureArrived(const RenditionKey& key);
    void dropViewsOfDestroyedForms();
    // The core decodes pictures for the scaling of the screens the windows are on.
    void watchScreenOf(FormView& view);
    void followScreenScaling();
    bool isLoaded(ObjectId formId) const;

    Application& app_;
    std::map<ObjectId, FormView*> views_; // by form id
    std::list<std::function<void()>> watchers_;
    QTimer syncTimer_;
    bool syncing_ = false;
    bool endReported_ = false;
};

} // namespace tavro::desktop
