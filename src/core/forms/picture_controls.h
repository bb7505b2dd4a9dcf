#pragma once

#include "base/picture.h"
#include "forms/control.h"

#include <QImage>

namespace tavro {

// A picture in the state dump: null, or its natural size and source.
QJsonValue pictureJson(const Picture& picture);

struct ImageProperties
{
    Picture picture_;
    bool stretch_ = false;
    bool border_ = false;
};

// An image element: shows its picture stretched to its box, or (stretch off) takes
// the picture's natural size.
class ImageElement : public Control, private ImageProperties
{
public:
    ImageElement(Form& form, QString name, int index = -1) : Control(form, std::move(name), index)
    {
    }
    ControlKind kind() const override { return ControlKind::Image; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);
    bool hasBorder() const { return border_; }
    void setBorder(bool border);

    void dump(QJsonObject& out) const override;

private:
    void fitToPicture();
};

struct PictureBoxProperties
{
    Picture picture_;
    Colour backColor_ = ButtonFace;
    bool border_ = false;
};

// A picture box: a back colour, an optional picture from its top-left corner, and a
// persistent drawing surface that points and text are drawn on.
class PictureBox : public Control, private PictureBoxProperties
{
public:
    PictureBox(Form& form, QString name, int index = -1) : Control(form, std::move(name), index) {}
    ControlKind kind() const override { return ControlKind::PictureBox; }
    std::unique_ptr<Control> cloneAs(int index) const override;

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);
    Colour backColor() const { return backColor_; }
    void setBackColor(Colour colour);
    bool hasBorder() const { return border_; }
    void setBorder(bool border);

    // What was drawn at run time, in pixels from the box's corner; null when nothing.
    const QImage& drawing() const { return drawing_; }
    QImage& drawingForUpdate();
    void clearDrawing();

    void dump(QJsonObject& out) const override;

private:
    QImage drawing_;
};

} // namespace tavro
