#pragma once

#include "views/widgets/painted_control_widget.h"

#include "base/picture.h"
#include "text/fonts.h"

#include <QImage>

namespace tavro::desktop {

// A label, painted as the sheet renderer paints it.
class LabelWidget : public PaintedControlWidget
{
public:
    LabelWidget(ViewContext& context, Control& control, QWidget* parent);
    void syncFromState(Control& control) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look
    {
        QString caption;
        FontSpec font;
        int backColour = 0;
        int foreColour = 0;
        int backStyle = 0;
        int borderStyle = 0;
        int alignment = 0;
        bool operator==(const Look&) const = default;
    };
    Look look_;
};

// An image element: its picture stretched to the box or at natural size.
class ImageElementWidget : public PaintedControlWidget
{
public:
    ImageElementWidget(ViewContext& context, Control& control, QWidget* parent);
    void syncFromState(Control& control) override;
    void pictureArrived(const QString& source) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
    bool stretch_ = false;
    bool border_ = false;
};

// A picture box: back colour, its picture from the corner, then what was drawn on it.
class PictureBoxWidget : public PaintedControlWidget
{
public:
    PictureBoxWidget(ViewContext& context, Control& control, QWidget* parent);
    void syncFromState(Control& control) override;
    void pictureArrived(const QString& source) override;
    QWidget* childHost() override { return this; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
    int backColour_ = 0;
    bool border_ = false;
    qint64 drawingKey_ = 0;
};

} // namespace tavro::desktop
