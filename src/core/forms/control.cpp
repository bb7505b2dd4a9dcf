/*
 * Implements the state every control shares and what the text controls add. Each setter stores its
 * value and calls changed(), which tells the owning form; the position setters also count moves.
 * Width and height reject negatives with PlatformError, and font changes are checked against the
 * font catalogue and a size range. copyBaseTo and copyTextTo copy the property structs whole for
 * array clones, and dump writes the properties out to JSON.
 */
#include "control.h"

#include "base/errors.h"
#include "forms/form.h"

namespace tavro {

// Each control takes a fresh id from its form's host when it is made.
Control::Control(Form& form, QString name, int index)
    : form_(form), id_(form.host().newObjectId()), name_(std::move(name)), index_(index)
{
}

Control::~Control() = default;

QString Control::reference() const
{
    // A negative index means no array, and then no parenthesised suffix is added.
    QString reference = form_.name() + u'.' + name_;
    if (index_ >= 0)
        reference += QStringLiteral("(%1)").arg(index_);
    return reference;
}

void Control::changed()
{
    form_.changed();
}

void Control::moved()
{
    // Counted before changed(), so the count already includes this move when the form hears of the
    // change.
    ++moves_;
    changed();
}

void Control::setLeft(Twips left)
{
    left_ = left;
    moved();
}

void Control::setTop(Twips top)
{
    top_ = top;
    moved();
}

void Control::setWidth(Twips width)
{
    // Zero is allowed; a negative width throws before anything is stored.
    if (width < 0)
        throw PlatformError(QStringLiteral("%1: negative width").arg(reference()));
    width_ = width;
    changed();
}

void Control::setHeight(Twips height)
{
    if (height < 0)
        throw PlatformError(QStringLiteral("%1: negative height").arg(reference()));
    height_ = height;
    changed();
}

void Control::move(Twips left, Twips top)
{
    left_ = left;
    top_ = top;
    moved();
}

void Control::setGeometry(Twips left, Twips top, Twips width, Twips height)
{
    // Left and top are stored directly, so moved() is not called and moveCount is not raised;
    // setWidth and setHeight then report the change.
    left_ = left;
    top_ = top;
    setWidth(width);
    setHeight(height);
}

void Control::setVisible(bool visible)
{
    visible_ = visible;
    changed();
}

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    changed();
}

void Control::bringToFront()
{
    form_.raise(*this);
}

void Control::userClick()
{
    // Without a handler, a click does nothing.
    if (on.click)
        on.click();
}

void Control::userDblClick()
{
    if (on.dblClick)
        on.dblClick();
}

void Control::copyBaseTo(Control& copy) const
{
    // Copies every ControlProperties field, the container included, and then hides the copy, so a
    // new array element stays invisible until it is shown.
    static_cast<ControlProperties&>(copy) = *this;
    copy.visible_ = false;
}

void Control::setToolTipText(const QString& text)
{
    toolTipText_ = text;
    changed();
}

void Control::dump(QJsonObject& out) const
{
    out[QStringLiteral("Left")] = numberJson(left_);
    out[QStringLiteral("Top")] = numberJson(top_);
    out[QStringLiteral("Width")] = numberJson(width_);
    out[QStringLiteral("Height")] = numberJson(height_);
    out[QStringLiteral("Visible")] = visible_;
    out[QStringLiteral("Enabled")] = enabled_;
    out[QStringLiteral("ToolTipText")] = toolTipText_;
}

TextControl::TextControl(Form& form, QString name, int index)
    : Control(form, std::move(name), index)
{
    // The form's font is copied in at creation.
    font_ = form.font();
}

void TextControl::setFont(const FontSpec& font)
{
    if (!FontCatalog::exists(font.name))
        throw PlatformError(QStringLiteral("no font \"%1\"").arg(font.name));
    // The negated test also rejects NaN: a size of 0, -3 or NaN throws, 2048 passes, and 2049
    // throws.
    if (!(font.size > 0 && font.size <= 2048))
        throw PlatformError(QStringLiteral("bad font size %1").arg(font.size));
    font_ = font;
    // fontChanged runs before changed(), so a subclass can update itself before the form is told.
    fontChanged();
    changed();
}

void TextControl::setFontName(const QString& name)
{
    // Each single-attribute setter edits a copy and goes through setFont, so the stored font stays
    // untouched when validation throws.
    FontSpec font = font_;
    font.name = name;
    setFont(font);
}

void TextControl::setFontSize(double points)
{
    FontSpec font = font_;
    font.size = points;
    setFont(font);
}

void TextControl::setFontBold(bool bold)
{
    FontSpec font = font_;
    font.bold = bold;
    setFont(font);
}

void TextControl::setBackColor(Colour colour)
{
    backColor_ = colour;
    changed();
}

void TextControl::setForeColor(Colour colour)
{
    foreColor_ = colour;
    changed();
}

void TextControl::copyTextTo(TextControl& copy) const
{
    copyBaseTo(copy);
    // After the base level, the font and colours are copied whole.
    static_cast<TextProperties&>(copy) = *this;
}

void TextControl::dump(QJsonObject& out) const
{
    Control::dump(out);
    out[QStringLiteral("FontName")] = font_.name;
    out[QStringLiteral("FontSize")] = font_.size;
    out[QStringLiteral("FontBold")] = font_.bold;
    out[QStringLiteral("BackColor")] = backColor_;
    out[QStringLiteral("ForeColor")] = foreColor_;
}

} // namespace tavro
