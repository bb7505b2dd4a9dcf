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

// A painted control that shows a picture. Its painter asks the picture store for the
// picture at the size drawn; when a rendition arrives under the picture's rendition key,
// the widget repaints with it.
class PictureWidget : public PaintedControlWidget
{
public:
    using PaintedControlWidget::PaintedControlWidget;
    void pictureArrived(const RenditionKey& key) override;

protected:
    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture) { picture_ = picture; }

private:
    Picture picture_;
};

// An image element: its picture stretched to the box or at natural size.
class ImageElementWidget : public PictureWidget
{
public:
    ImageElementWidget(ViewContext& context, Control& control, QWidget* parent);
    void syncFromState(Control& control) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool stretch_ = false;
    bool border_ = false;
};

// A picture box: back colour, its picture from the corner, then what was drawn on it.
class PictureBoxWidget : public PictureWidget
{
public:
    PictureBoxWidget(ViewContext& context, Control& control, QWidget* parent);
    void syncFromState(Control& control) override;
    QWidget* childHost() override { return this; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int backColour_ = 0;
    bool border_ = false;
    qint64 drawingKey_ = 0;
};

} // namespace tavro::desktop
