#pragma once

#include "base/errors.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavro {

class Control;
class Form;

// The untyped side of a control array, for lookup by name and index.
class ControlArrayBase
{
public:
    virtual ~ControlArrayBase() = default;
    virtual Control* find(int index) const = 0;
    virtual std::vector<int> indexes() const = 0;
};

// An element array: element 0 exists at design; element i is created as a copy of
// element 0 (hidden) and destroyed by index. Elements share their event handlers,
// which receive the element's index.
template <class T> class ControlArray : public ControlArrayBase
{
public:
    struct Events
    {
        std::function<void(int)> click;
        std::function<void(int)> dblClick;
        std::function<void(int, int, double, double)> mouseDown;
        std::function<void(int, int, double, double)> mouseMove;
        std::function<void(int, int, double, double)> mouseUp;
        std::function<void(int, double, double)> dragDrop;
    };

    ControlArray(Form& form, QString name) : form_(form), name_(std::move(name)) {}

    const QString& name() const { return name_; }

    T* find(int index) const override
    {
        auto found = elements_.find(index);
        return found == elements_.end() ? nullptr : found->second;
    }
    T& at(int index) const
    {
        if (T* element = find(index))
            return *element;
        throw PlatformError(QStringLiteral("%1(%2) does not exist").arg(name_).arg(index));
    }
    bool contains(int index) const { return elements_.count(index) != 0; }
    // The elements that exist with indexes from `first` to `last`, in index order: the
    // gaps left by destroyed elements are simply not there.
    std::vector<T*> elementsBetween(int first, int last) const
    {
        std::vector<T*> result;
        for (auto it = elements_.lower_bound(first); it != elements_.end() && it->first <= last;
             ++it)
            result.push_back(it->second);
        return result;
    }
    std::vector<int> indexes() const override
    {
        std::vector<int> result;
        for (const auto& [index, element] : elements_)
            result.push_back(index);
        return result;
    }

    // The form owns the elements; the array only indexes them.
    void adopt(int index, T& element)
    {
        elements_[index] = &element;
        connect(index, element);
    }
    T* release(int index)
    {
        auto found = elements_.find(index);
        if (found == elements_.end() || index == 0)
            throw PlatformError(QStringLiteral("%1(%2) cannot be destroyed").arg(name_).arg(index));
        T* element = found->second;
        elements_.erase(found);
        return element;
    }

    Events on;

private:
    void connect(int index, T& element)
    {
        element.on.click = [this, index] { fire(on.click, index); };
        element.on.dblClick = [this, index] { fire(on.dblClick, index); };
        element.on.mouseDown = [this, index](int b, double x, double y) {
            fire(on.mouseDown, index, b, x, y);
        };
        element.on.mouseMove = [this, index](int b, double x, double y) {
            fire(on.mouseMove, index, b, x, y);
        };
        element.on.mouseUp = [this, index](int b, double x, double y) {
            fire(on.mouseUp, index, b, x, y);
        };
        element.on.dragDrop = [this, index](double x, double y) { fire(on.dragDrop, index, x, y); };
    }
    template <class Handler, class... Args> static void fire(const Handler& handler, Args... args)
    {
        if (handler)
            handler(args...);
    }

    Form& form_;
    QString name_;
    std::map<int, T*> elements_;
};

} // namespace tavro
