#pragma once

#include "views/control_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tavro::desktop {

// A command button; a graphical one is painted flat in its back colour, whatever the
// style would make of it.
class ButtonWidget : public QPushButton, public ControlView
{
public:
    ButtonWidget(ViewContext& context, Control& control, QWidget* parent);
    QWidget* widget() override { return this; }
    void syncFromState(Control& control) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool graphical_ = false;
};

// A check box; a click toggles the value in the state, which the box then shows.
class CheckBoxWidget : public QCheckBox, public ControlView
{
public:
    CheckBoxWidget(ViewContext& context, Control& control, QWidget* parent);
    QWidget* widget() override { return this; }
    void syncFromState(Control& control) override;
};

// A text box; what the user types goes to the state as it is typed. Text that the box
// would not show whole in its font (a narrow box, a substituted font wider than the one
// it was laid out for) is shown in a smaller size of it rather than scrolled.
class TextBoxWidget : public QLineEdit, public ControlView
{
public:
    TextBoxWidget(ViewContext& context, Control& control, QWidget* parent);
    QWidget* widget() override { return this; }
    void syncFromState(Control& control) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();
    // The width the text may take without scrolling, pixels.
    int textRoom() const;

    QFont designFont_;
    // What the font was last fitted to: the text, the state's font and the room.
    QString fittedText_;
    QFont fittedDesign_;
    int fittedRoom_ = -1;
};

// An editable combo box: typing and picking an item both set its text.
class ComboBoxWidget : public QComboBox, public ControlView
{
public:
    ComboBoxWidget(ViewContext& context, Control& control, QWidget* parent);
    QWidget* widget() override { return this; }
    void syncFromState(Control& control) override;

private:
    void userSetText(const QString& text);

    QStringList items_;
    bool syncing_ = false;
};

// A frame: an etched outline with its caption set into the top edge, on the frame's
// back colour. The controls inside it are placed relative to it.
class FrameWidget : public QWidget, public ControlView
{
public:
    FrameWidget(ViewContext& context, Control& control, QWidget* parent);
    QWidget* widget() override { return this; }
    QWidget* childHost() override { return this; }
    void syncFromState(Control& control) override;
    const QString& caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace tavro::desktop
