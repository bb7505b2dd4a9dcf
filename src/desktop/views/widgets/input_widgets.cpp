/*
 * Views for buttons, check boxes, text boxes, combo boxes and frames that show a form control's
 * state and pass the user's input back to it. Each syncFromState casts the control to its own kind
 * and changes only the toolkit properties that differ. User actions go out through
 * binding().click() or binding().deliver(). The combo box sets a syncing_ flag while it syncs and
 * ignores its own text changes during that time. The text box shrinks its font to fit its text,
 * and caches what it last fitted so repeated calls are cheap.
 */
#include "views/widgets/input_widgets.h"

#include "views/widgets/flat_button_look.h"
#include "views/widgets/text_look.h"

#include "forms/controls.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tavro::desktop {

ButtonWidget::ButtonWidget(ViewContext& context, Control& control, QWidget* parent)
    : QPushButton(parent), ControlView(context, control)
{
    // The click only goes to the binding; the caption and colours change only when a later sync
    // brings them.
    connect(this, &QPushButton::clicked, this, [this] { binding().click(); });
}

void ButtonWidget::syncFromState(Control& control)
{
    // Precondition: the bound control is a Button, since the cast is unchecked.
    const auto& button = static_cast<const Button&>(control);
    const QString caption = plainCaption(button.caption());
    if (text() != caption)
        setText(caption);
    const TwipsScale scale = binding().context().scale();
    // paintEvent reads graphical_, so a change of kind needs a repaint to switch between the
    // style's drawing and the flat one.
    if (graphical_ != button.isGraphical()) {
        graphical_ = button.isGraphical();
        update();
    }
    // Only a graphical button takes its colours from the state; the others keep the style's
    // palette and take only the font.
    if (button.isGraphical()) {
        applyTextLook(*this, button, scale, QPalette::Button, QPalette::ButtonText);
    } else {
        const QFont font = FontCatalog::qfont(button.font(), scale.dotsPerInch());
        if (this->font() != font)
            setFont(font);
    }
}

void ButtonWidget::paintEvent(QPaintEvent* event)
{
    if (!graphical_) {
        QPushButton::paintEvent(event);
        return;
    }
    // Styles shade a button's colour (gradients, hover tints); a graphical button shows
    // its back colour as it is, framed by a plain bevel.
    QPainter painter(this);
    paintFlatButton(painter, rect(), palette(), text(), isDown(), hasFocus(), isEnabled());
}

CheckBoxWidget::CheckBoxWidget(ViewContext& context, Control& control, QWidget* parent)
    : QCheckBox(parent), ControlView(context, control)
{
    // Fills the window-role colour that applyTextLook sets behind the box and its caption.
    setAutoFillBackground(true);
    // The state toggles the value; the sync that follows shows it.
    connect(this, &QCheckBox::clicked, this, [this] { binding().click(); });
}

void CheckBoxWidget::syncFromState(Control& control)
{
    const auto& box = static_cast<const CheckBox&>(control);
    const QString caption = plainCaption(box.caption());
    if (text() != caption)
        setText(caption);
    applyTextLook(*this, box, binding().context().scale(), QPalette::Window, QPalette::WindowText);
    // 1 is checked, 2 is partly checked, and any other value, 0 included, is unchecked.
    const Qt::CheckState state = box.value() == 1   ? Qt::Checked
                                 : box.value() == 2 ? Qt::PartiallyChecked
                                                    : Qt::Unchecked;
    // Set on every sync: setting a partial state turns tristate on, so it has to be turned off
    // again once the value leaves 2.
    setTristate(state == Qt::PartiallyChecked);
    if (checkState() != state)
        setCheckState(state);
}

TextBoxWidget::TextBoxWidget(ViewContext& context, Control& control, QWidget* parent)
    : QLineEdit(parent), ControlView(context, control)
{
    // textEdited fires only for the user's edits, not for setText, so a sync is never sent back as
    // typing.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Refits first, so the new text shows in the size that fits it.
        fitText();
        binding().deliver([&typed](Control& box) { static_cast<TextBox&>(box).setText(typed); });
    });
}

void TextBoxWidget::syncFromState(Control& control)
{
    const auto& box = static_cast<const TextBox&>(control);
    applyColours(*this, box, QPalette::Base, QPalette::Text);
    // The unshrunk font; fitText always scales from this one, so repeated fits never shrink an
    // already shrunk size again.
    designFont_ = controlFont(box, binding().context().scale());
    if (text() != box.text())
        setText(box.text());
    fitText();
}

void TextBoxWidget::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // A new width changes the room, so the fit may change even when the text stays the same.
    fitText();
}

int TextBoxWidget::textRoom() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // For example, a contents rect 100 pixels wide with no text margins leaves 100 − 4 − 1 = 95
    // pixels.
    const QMargins margins = textMargins();
    // A line edit keeps 2 pixels on either side and a pixel for the cursor.
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}

void TextBoxWidget::fitText()
{
    // Down to three fifths of the size, in steps of a twentieth; text that even that
    // would not show whole (a long name) keeps the font and scrolls.
    const int room = textRoom();
    // Skips the measuring when the text, the state's font and the room all match the last fit.
    if (text() == fittedText_ && designFont_ == fittedDesign_ && room == fittedRoom_)
        return;
    fittedText_ = text();
    fittedDesign_ = designFont_;
    fittedRoom_ = room;
    QFont fitted = designFont_;
    // Factors go from 1.0 down to 0.6, and the first one that fits wins. For a 16-pixel font the
    // sizes are 16, 15, 14, 14, 13, 12, 11, 10 and 10. If none fits, fitted stays the state's
    // font.
    for (int twentieths = 20; twentieths >= 12; --twentieths) {
        QFont smaller = designFont_;
        const double factor = twentieths / 20.0;
        // Scales whichever size the font was given in; max(1, …) keeps a pixel size from rounding
        // down to 0.
        if (designFont_.pixelSize() > 0)
            smaller.setPixelSize(std::max(1, qRound(designFont_.pixelSize() * factor)));
        else
            smaller.setPointSizeF(designFont_.pointSizeF() * factor);
        if (QFontMetrics(smaller).horizontalAdvance(text()) <= room) {
            fitted = smaller;
            break;
        }
    }
    if (font() != fitted)
        setFont(fitted);
}

ComboBoxWidget::ComboBoxWidget(ViewContext& context, Control& control, QWidget* parent)
    : QComboBox(parent), ControlView(context, control)
{
    // Editable so that typed text becomes the control's text. NoInsert keeps Enter from adding it
    // to the list, because the list comes from the state.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) { userSetText(typed); });
    connect(this, &QComboBox::textActivated, this,
            [this](const QString& picked) { userSetText(picked); });
}

void ComboBoxWidget::userSetText(const QString& text)
{
    // Ignores text that arrives while syncFromState is changing the box, so a sync does not write
    // the state back.
    if (syncing_)
        return;
    binding().deliver([&text](Control& box) { static_cast<ComboBox&>(box).setText(text); });
}

void ComboBoxWidget::syncFromState(Control& control)
{
    const auto& box = static_cast<const ComboBox&>(control);
    syncing_ = true;
    applyTextLook(*this, box, binding().context().scale(), QPalette::Base, QPalette::Text);
    // Rebuilt only when the items change, because clear() also drops the current text.
    if (box.items() != items_) {
        items_ = box.items();
        clear();
        addItems(items_);
    }
    if (currentText() != box.text()) {
        // The list opens at the item the text names, as arrow keys step from it.
        const int item = findText(box.text());
        // findText gives -1 when no item matches; then only the edit text is set.
        if (item >= 0 && currentIndex() != item)
            setCurrentIndex(item);
        // Comes after setCurrentIndex, which would otherwise replace the edit text with the item's
        // text.
        setEditText(box.text());
    }
    syncing_ = false;
}

FrameWidget::FrameWidget(ViewContext& context, Control& control, QWidget* parent)
    : QWidget(parent), ControlView(context, control)
{
}

void FrameWidget::syncFromState(Control& control)
{
    const auto& frame = static_cast<const Frame&>(control);
    applyTextLook(*this, frame, binding().context().scale(), QPalette::Window,
                  QPalette::WindowText);
    if (caption_ != frame.caption()) {
        caption_ = frame.caption();
        update();
    }
}

void FrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QFontMetrics metrics(font());
    // Half the font height, so the top line runs through the middle of the caption.
    const int edge = metrics.height() / 2;
    // The copy drawn one pixel right and down gives the etched look; the −2 leaves room for that
    // copy inside the widget.
    const QRect outline(0, edge, width() - 2, height() - edge - 2);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(outline);
    painter.setPen(Qt::white);
    painter.drawRect(outline.translated(1, 1));
    if (caption_.isEmpty())
        return;
    // Starts 8 pixels in, with 2 pixels of padding on each side. Its fill cuts the outline behind
    // the caption; for example, a 40-pixel caption in a 14-pixel font gets the box (8, 0, 44, 14).
    const QRect text(8, 0, metrics.horizontalAdvance(caption_) + 4, metrics.height());
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, caption_);
}

} // namespace tavro::desktop
