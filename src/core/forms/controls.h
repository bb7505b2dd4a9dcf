/*
 * Declares the kinds of control a form holds: buttons, check boxes, labels, text boxes, combo
 * boxes, frames, lines and timers. Each class derives from TextControl or Control and privately
 * from a plain properties struct, so its own fields are reachable only through the accessors
 * shown. Every control reports its ControlKind, can produce a copy of itself at another array
 * index through cloneAs, and writes its state into a JSON object through dump. Inline setters only
 * store a value; the setters declared without a body are the ones whose comments promise events or
 * a refit.
 */
#pragma once

#include "forms/control.h"

#include <QStringList>

namespace tavro {

struct ButtonProperties
{
    QString caption_;
    bool graphical_ = false;
};

class Button : public TextControl, private ButtonProperties
{
public:
    // An index of -1 marks a control outside any control array: Form::adopt registers such a
    // control under its name, while an indexed one is reached only through its array.
    Button(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index) {}
    ControlKind kind() const override { return ControlKind::Button; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    // A graphical button shows its back colour.
    bool isGraphical() const { return graphical_; }
    void setGraphical(bool graphical) { graphical_ = graphical; }

    void dump(QJsonObject& out) const override;
};

struct CheckBoxProperties
{
    QString caption_;
    // Only a value of exactly 1 reads as ticked, so 0, 2 or any other value all make isTicked
    // false.
    int value_ = 0;
};

class CheckBox : public TextControl, private CheckBoxProperties
{
public:
    CheckBox(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index)
    {
    }
    ControlKind kind() const override { return ControlKind::CheckBox; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    int value() const { return value_; }
    bool isTicked() const { return value_ == 1; }
    void setValue(int value); // runs the click event when the value changes

    void userClick() override; // toggles the value, which runs the click

    void dump(QJsonObject& out) const override;
};

enum class BackStyle
{
    Transparent = 0,
    Opaque = 1
};
enum class BorderStyle
{
    None = 0,
    Single = 1
};

struct LabelProperties
{
    QString caption_;
    bool autoSize_ = false;
    // Opaque by default, so paintLabel fills the box with the back colour unless the style is set
    // to transparent.
    BackStyle backStyle_ = BackStyle::Opaque;
    BorderStyle borderStyle_ = BorderStyle::None;
    // paintLabel keeps only the horizontal bits of this when it draws the lines, so vertical flags
    // have no effect there.
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

class Label : public TextControl, private LabelProperties
{
public:
    Label(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index) {}
    ControlKind kind() const override { return ControlKind::Label; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& caption() const { return caption_; }
    // Runs the change event; a label sized to its text takes the text's size.
    void setCaption(const QString& caption);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    BackStyle backStyle() const { return backStyle_; }
    void setBackStyle(BackStyle style);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    // Labels centre their text when asked (used by headings); default left.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }

    void dump(QJsonObject& out) const override;

protected:
    // A new font changes how large the caption is, so the label refits itself through fitToText.
    void fontChanged() override { fitToText(); }

private:
    void fitToText();
};

struct TextBoxProperties
{
    QString text_;
};

class TextBox : public TextControl, private TextBoxProperties
{
public:
    TextBox(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index)
    {
        // A text box starts with a white back rather than the colour the base control would give
        // it.
        setBackColor(rgb(255, 255, 255));
    }
    ControlKind kind() const override { return ControlKind::TextBox; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& text() const { return text_; }
    void setText(const QString& text); // runs the change event

    void dump(QJsonObject& out) const override;
};

struct ComboBoxProperties
{
    QString text_;
    QStringList items_;
};

class ComboBox : public TextControl, private ComboBoxProperties
{
public:
    ComboBox(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index)
    {
        // A combo box starts with a white back, as a text box does.
        setBackColor(rgb(255, 255, 255));
    }
    ControlKind kind() const override { return ControlKind::ComboBox; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const QStringList& items() const { return items_; }
    void addItem(const QString& item);
    void clearItems();

    void dump(QJsonObject& out) const override;
};

struct FrameProperties
{
    QString caption_;
};

class Frame : public TextControl, private FrameProperties
{
public:
    Frame(Form& form, QString name, int index = -1) : TextControl(form, std::move(name), index) {}
    ControlKind kind() const override { return ControlKind::Frame; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    void dump(QJsonObject& out) const override;
};

struct LineProperties
{
    // The line's start is the control's own left and top, so only the far end is stored here.
    Twips x2_ = 0;
    Twips y2_ = 0;
};

// A line drawn on a form, from (X1, Y1) to (X2, Y2).
class Line : public Control, private LineProperties
{
public:
    Line(Form& form, QString name, int index = -1) : Control(form, std::move(name), index) {}
    ControlKind kind() const override { return ControlKind::Line; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    void setEnds(Twips x1, Twips y1, Twips x2, Twips y2);
    // X1 and Y1 are read straight from the control's position; moving the control moves the start
    // of the line.
    Twips x1() const { return left(); }
    Twips y1() const { return top(); }
    Twips x2() const { return x2_; }
    Twips y2() const { return y2_; }

    void dump(QJsonObject& out) const override;
};

struct TimerProperties
{
    // Milliseconds, as setInterval's parameter says; starts at 0.
    int interval_ = 0;
};

class TimerControl : public Control, private TimerProperties
{
public:
    TimerControl(Form& form, QString name, int index = -1);
    ~TimerControl() override;
    ControlKind kind() const override { return ControlKind::Timer; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    // A timer runs while it is enabled.
    void setEnabled(bool enabled) override;

    // The interval elapsed: runs the timer event if the timer is on.
    void tick();

    void dump(QJsonObject& out) const override;

private:
    void reschedule();
};

} // namespace tavro
