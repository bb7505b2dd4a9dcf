/*
 * Implements the concrete controls. Each cloneAs makes a fresh control of the same type, name and
 * form with the new index, then copies the property structs level by level: the base, the text
 * level where there is text, then the kind's own. Setters store their value and call changed().
 * Label, TextBox and ComboBox also fire change, and CheckBox fires click when its value changes.
 * An auto-size Label resizes itself to its text, and TimerControl keeps the timer service in step
 * with its enabled state and interval, keyed by its id.
 */
#include "controls.h"

#include "forms/form.h"

#include <QJsonArray>

namespace tavro {

namespace {
template <class T> std::unique_ptr<T> makeCopy(const T& original, int index)
{
    // The copy gets a new id and empty events; only the property structs are copied afterwards.
    return std::make_unique<T>(original.form(), original.name(), index);
}
} // namespace

std::unique_ptr<Control> Button::cloneAs(int index) const
{
    auto copy = makeCopy(*this, index);
    copyTextTo(*copy);
    // The kind's own properties come last; copyTextTo has already copied the base and text levels
    // and hidden the copy.
    static_cast<ButtonProperties&>(*copy) = *this;
    return copy;
}

void Button::setCaption(const QString& caption)
{
    caption_ = caption;
    changed();
}

void Button::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Caption")] = caption_;
}

std::unique_ptr<Control> CheckBox::cloneAs(int index) const
{
    auto copy = makeCopy(*this, index);
    copyTextTo(*copy);
    static_cast<CheckBoxProperties&>(*copy) = *this;
    return copy;
}

void CheckBox::setCaption(const QString& caption)
{
    caption_ = caption;
    changed();
}

void CheckBox::setValue(int value)
{
    // Setting the same value changes nothing and raises no click.
    if (value == value_)
        return;
    value_ = value;
    changed();
    // Control::userClick rather than the override, so setting a value fires the click handler once
    // instead of toggling again.
    Control::userClick();
}

void CheckBox::userClick()
{
    // A user click toggles: 1 becomes 0, and any other value becomes 1.
    setValue(value_ == 1 ? 0 : 1);
}

void CheckBox::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Caption")] = caption_;
    out[QStringLiteral("Value")] = value_;
}

std::unique_ptr<Control> Label::cloneAs(int index) const
{
    auto copy = makeCopy(*this, index);
    copyTextTo(*copy);
    static_cast<LabelProperties&>(*copy) = *this;
    return copy;
}

void Label::setCaption(const QString& caption)
{
    caption_ = caption;
    // The resize happens before changed() and the change event, so both see the new size.
    fitToText();
    changed();
    // Unlike Button and Frame, a label raises change when its caption is set.
    if (on.change)
        on.change();
}

void Label::setAutoSize(bool autoSize)
{
    // The size at design already fits the text; it follows from the next change on.
    autoSize_ = autoSize;
    changed();
}

void Label::setBackStyle(BackStyle style)
{
    backStyle_ = style;
    changed();
}

void Label::setBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    // A single border adds a pixel on each side, so the fit is redone.
    fitToText();
    changed();
}

void Label::fitToText()
{
    // Without AutoSize, the label keeps whatever size it has.
    if (!autoSize_)
        return;
    const ScreenGeometry screen = form().services().screen.geometry();
    // Text size in twips: at 15 twips per pixel, a 40 by 13 pixel caption measures 600 by 195, or
    // 630 by 225 with a single border.
    QSizeF size =
        FontCatalog::textSize(caption_, font(), screen.twipsPerPixelX, screen.twipsPerPixelY);
    if (borderStyle_ == BorderStyle::Single) // one pixel of frame on each side
        size += QSizeF(2 * screen.twipsPerPixelX, 2 * screen.twipsPerPixelY);
    // Qualified calls, so no override of setWidth or setHeight runs here.
    Control::setWidth(size.width());
    Control::setHeight(size.height());
}

void Label::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Caption")] = caption_;
    out[QStringLiteral("AutoSize")] = autoSize_;
    out[QStringLiteral("BackStyle")] = static_cast<int>(backStyle_);
    out[QStringLiteral("BorderStyle")] = static_cast<int>(borderStyle_);
}

std::unique_ptr<Control> TextBox::cloneAs(int index) const
{
    auto copy = makeCopy(*this, index);
    copyTextTo(*copy);
    static_cast<TextBoxProperties&>(*copy) = *this;
    return copy;
}

void TextBox::setText(const QString& text)
{
    text_ = text;
    changed();
    if (on.change)
        on.change();
}

void TextBox::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Text")] = text_;
}

std::unique_ptr<Control> ComboBox::cloneAs(int index) const
{
    auto copy = makeCopy(*this, index);
    copyTextTo(*copy);
    static_cast<ComboBoxProperties&>(*copy) = *this;
    return copy;
}

void ComboBox::setText(const QString& text)
{
    text_ = text;
    changed();
    if (on.change)
        on.change();
}

void ComboBox::addItem(const QString& item)
{
    // Items append in order and duplicates are kept; the text is not touched and no change event
    // fires.
    items_.append(item);
    changed();
}

void ComboBox::clearItems()
{
    items_.clear();
    changed();
}

void ComboBox::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Text")] = text_;
    out[QStringLiteral("List")] = QJsonArray::fromStringList(items_);
}

std::unique_ptr<Control> Frame::cloneAs(int index) const
{
    auto copy = makeCopy(*this, index);
    copyTextTo(*copy);
    static_cast<FrameProperties&>(*copy) = *this;
    return copy;
}

void Frame::setCaption(const QString& caption)
{
    caption_ = caption;
    changed();
}

void Frame::dump(QJsonObject& out) const
{
    TextControl::dump(out);
    out[QStringLiteral("Caption")] = caption_;
}

std::unique_ptr<Control> Line::cloneAs(int index) const
{
    auto copy = makeCopy(*this, index);
    // A line has no text level, so only the base and its own second end are copied.
    copyBaseTo(*copy);
    static_cast<LineProperties&>(*copy) = *this;
    return copy;
}

void Line::setEnds(Twips x1, Twips y1, Twips x2, Twips y2)
{
    // The first end is the control's left and top, so setting it counts as a move; the second end
    // is stored separately.
    move(x1, y1);
    x2_ = x2;
    y2_ = y2;
    changed();
}

void Line::dump(QJsonObject& out) const
{
    // Writes only the ends and visibility, not the base width, height or tool tip.
    out[QStringLiteral("X1")] = x1();
    out[QStringLiteral("Y1")] = y1();
    out[QStringLiteral("X2")] = x2_;
    out[QStringLiteral("Y2")] = y2_;
    out[QStringLiteral("Visible")] = isVisible();
}

TimerControl::TimerControl(Form& form, QString name, int index)
    : Control(form, std::move(name), index)
{
    // The qualified call skips reschedule; nothing is scheduled until the timer is enabled with a
    // positive interval.
    Control::setEnabled(false);
}

TimerControl::~TimerControl()
{
    // The scheduled callback captures this, so the timer under this id is stopped before the
    // control goes away.
    form().services().timers.stop(id());
}

std::unique_ptr<Control> TimerControl::cloneAs(int index) const
{
    auto copy = makeCopy(*this, index);
    // No copyBaseTo here: the clone keeps its constructor's disabled state, and the plain struct
    // assignment calls no reschedule.
    static_cast<TimerProperties&>(*copy) = *this;
    return copy;
}

void TimerControl::setInterval(int milliseconds)
{
    interval_ = milliseconds;
    // An interval of 0 or less just leaves the timer stopped.
    reschedule();
    changed();
}

void TimerControl::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    reschedule();
}

void TimerControl::reschedule()
{
    TimerService& timers = form().services().timers;
    // Always stopped first and started again only when enabled with a positive interval, so a
    // disabled timer or one with interval 0 ends up stopped.
    timers.stop(id());
    if (isEnabled() && interval_ > 0)
        timers.start(id(), interval_, [this] { tick(); });
}

void TimerControl::tick()
{
    // Checked on each tick, so a tick that arrives while the timer is disabled runs no handler.
    if (isEnabled() && on.timer)
        on.timer();
}

void TimerControl::dump(QJsonObject& out) const
{
    out[QStringLiteral("Enabled")] = isEnabled();
    out[QStringLiteral("Interval")] = interval_;
}

} // namespace tavro
