#pragma once

#include "forms/twips_scale.h"

#include <functional>

class QMouseEvent;
class QWidget;

namespace tavro {
class Control;
class Form;
} // namespace tavro

namespace tavro::desktop {

// What a control's widget needs from the window view that holds it.
class ViewContext
{
public:
    virtual ~ViewContext() = default;
    // The form shown; null once it has been destroyed.
    virtual Form* form() const = 0;
    virtual TwipsScale scale() const = 0;
    // Runs one user event on the core and finishes it.
    virtual void deliver(const std::function<void()>& event) = 0;
    // Mouse input that `receiver`, a widget of the window, got from the toolkit.
    virtual void pointerInput(QWidget* receiver, const QMouseEvent& event) = 0;
};

// How a widget reaches its control, by the control's id. An element of a control
// array may be destroyed while its widget still exists; the binding then yields nothing.
class ControlBinding
{
public:
    ControlBinding(ViewContext& context, Control& control);

    Control* control() const;
    template <class T> T* as() const { return static_cast<T*>(control()); }
    ObjectId id() const { return id_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }
    ViewContext& context() const { return *context_; }

    // Runs `event` on the control, if it is still there, as one user event.
    void deliver(const std::function<void(Control&)>& event) const;
    // A click on the control as a whole, which the toolkit reports for buttons and check
    // boxes (the keyboard clicks them too), through the window's gesture component.
    void click() const;

private:
    ViewContext* context_;
    ObjectId id_;
    QString name_;
    int index_;
};

} // namespace tavro::desktop
