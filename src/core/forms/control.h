#pragma once

#include "base/colour.h"
#include "base/numbers.h"
#include "text/fonts.h"

#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tavro {

class Control;
class Form;

// Identity of a window or control for as long as the program runs; 0 is none.
using ObjectId = quint64;

enum class ControlKind
{
    Button,
    CheckBox,
    Label,
    TextBox,
    ComboBox,
    Image,
    PictureBox,
    Timer,
    FileList,
    FolderList,
    DriveList,
    Frame,
    Line,
};

// Mouse buttons as events report them; a move reports the sum of the buttons held.
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 4;

// The events a control can raise. The form that owns the control connects them.
struct ControlEvents
{
    std::function<void()> click;
    std::function<void()> dblClick;
    std::function<void()> change;
    std::function<void(int button, Twips x, Twips y)> mouseDown;
    std::function<void(int buttons, Twips x, Twips y)> mouseMove;
    std::function<void(int button, Twips x, Twips y)> mouseUp;
    std::function<void(Twips x, Twips y)> dragDrop;
    // Files dropped from another program, as full local paths in the order dropped; a
    // control takes such drops only when it handles them.
    std::function<void(const QStringList& paths)> filesDropped;
    std::function<void(int keyCode)> keyDown;
    std::function<void(int charCode)> keyPress;
    std::function<void()> timer;
};

// What an element made as a copy takes from its template (`Control::cloneAs`): each kind
// of control keeps its properties in a struct of their own, a base of the class, which
// the copy takes whole; so a property declared there is copied without more ado. What is
// not a property (identity, events, a list's selection, a picture box's drawing) lies
// outside it.
struct ControlProperties
{
    Control* container_ = nullptr;
    Twips left_ = 0;
    Twips top_ = 0;
    Twips width_ = 0;
    Twips height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    // The short hint shown while the pointer rests on the control; empty: none.
    QString toolTipText_;
};

// A control on a form: a button, label, list, image element and so on. Positions are
// twips relative to its container (the form, a frame or a picture box).
class Control : private ControlProperties
{
public:
    Control(Form& form, QString name, int index);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind kind() const = 0;
    // A new element of a control array: every property copied (each level's
    // `...Properties`), hidden.
    virtual std::unique_ptr<Control> cloneAs(int index) const = 0;

    Form& form() const { return form_; }
    ObjectId id() const { return id_; }
    const QString& name() const { return name_; }
    int index() const { return index_; } // -1 outside an array
    QString reference() const;           // "Form2.Imagex(3)"

    Control* container() const { return container_; }
    void setContainer(Control* container) { container_ = container; }

    Twips left() const { return left_; }
    Twips top() const { return top_; }
    Twips width() const { return width_; }
    Twips height() const { return height_; }
    void setLeft(Twips left);
    void setTop(Twips top);
    virtual void setWidth(Twips width);
    virtual void setHeight(Twips height);
    void move(Twips left, Twips top);
    void setGeometry(Twips left, Twips top, Twips width, Twips height);
    void setGeometry(const QRectF& box)
    {
        setGeometry(box.x(), box.y(), box.width(), box.height());
    }

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);

    const QString& toolTipText() const { return toolTipText_; }
    void setToolTipText(const QString& text);

    // Raises the control to the front of its container's stacking order.
    void bringToFront();

    ControlEvents on;

    // What the user does; each runs the matching event.
    virtual void userClick();
    void userDblClick();

    virtual void dump(QJsonObject& out) const;

    // How many of the form's changes were moves of this control (its left or top set):
    // a view whose only changes were its own moves can scroll what it drew.
    quint64 moveCount() const { return moves_; }

protected:
    void changed();
    void copyBaseTo(Control& copy) const;

private:
    void moved();

    Form& form_;
    ObjectId id_;
    QString name_;
    int index_;
    quint64 moves_ = 0;
};

struct TextProperties
{
    FontSpec font_;
    Colour backColor_ = ButtonFace;
    Colour foreColor_ = rgb(0, 0, 0);
};

// Controls that show text in a font with colours.
class TextControl : public Control, private TextProperties
{
public:
    // Text starts in the form's font.
    TextControl(Form& form, QString name, int index);

    const FontSpec& font() const { return font_; }
    // Font changes throw PlatformError for a name that maps to no installed font or a
    // size that is not a positive number of points.
    void setFont(const FontSpec& font);
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool bold);

    Colour backColor() const { return backColor_; }
    void setBackColor(Colour colour);
    Colour foreColor() const { return foreColor_; }
    void setForeColor(Colour colour);

    void dump(QJsonObject& out) const override;

protected:
    void copyTextTo(TextControl& copy) const;
    virtual void fontChanged() {}
};

} // namespace tavro
