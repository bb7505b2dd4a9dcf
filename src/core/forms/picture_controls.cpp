/*
 * Image elements and picture boxes keep their own properties in private property structs, so
 * cloneAs copies them in one assignment after copyBaseTo has copied the control state. Each setter
 * stores the value and then calls changed(). An image element with stretch off resizes itself to
 * its picture's natural size whenever the picture or stretch changes. A picture box also holds a
 * run-time drawing that callers edit through drawingForUpdate.
 */
#include "picture_controls.h"

#include "forms/form.h"

namespace tavro {

std::unique_ptr<Control> ImageElement::cloneAs(int index) const
{
    auto copy = std::make_unique<ImageElement>(form(), name(), index);
    copyBaseTo(*copy);
    // Assigning through the property base copies only the struct's fields; the control's own state
    // came from copyBaseTo.
    static_cast<ImageProperties&>(*copy) = *this;
    return copy;
}

void ImageElement::setPicture(const Picture& picture)
{
    picture_ = picture;
    // Fitting runs before changed(), so the new size is already in place when the change is
    // reported.
    fitToPicture();
    changed();
}

void ImageElement::setStretch(bool stretch)
{
    stretch_ = stretch;
    fitToPicture();
    changed();
}

void ImageElement::setBorder(bool border)
{
    border_ = border;
    changed();
}

void ImageElement::fitToPicture()
{
    // With stretch on, the box keeps the size it was given; a null picture has no natural size to
    // take.
    if (stretch_ || picture_.isNull())
        return;
    const ScreenGeometry screen = form().services().screen.geometry();
    const QSize natural = picture_.naturalSize();
    // A 100×50 pixel picture at 15 twips per pixel gives a box of 1500×750 twips.
    Control::setWidth(natural.width() * screen.twipsPerPixelX);
    Control::setHeight(natural.height() * screen.twipsPerPixelY);
}

QJsonValue pictureJson(const Picture& picture)
{
    if (picture.isNull())
        return QJsonValue::Null;
    QJsonObject state;
    state[QStringLiteral("Width")] = picture.naturalSize().width();
    state[QStringLiteral("Height")] = picture.naturalSize().height();
    state[QStringLiteral("Source")] = picture.source();
    return state;
}

void ImageElement::dump(QJsonObject& out) const
{
    Control::dump(out);
    out[QStringLiteral("Stretch")] = stretch_;
    out[QStringLiteral("BorderStyle")] = border_ ? 1 : 0;
    out[QStringLiteral("Picture")] = pictureJson(picture_);
}

std::unique_ptr<Control> PictureBox::cloneAs(int index) const
{
    auto copy = std::make_unique<PictureBox>(form(), name(), index);
    copyBaseTo(*copy);
    static_cast<PictureBoxProperties&>(*copy) = *this;
    return copy;
}

void PictureBox::setPicture(const Picture& picture)
{
    picture_ = picture;
    changed();
}

void PictureBox::setBackColor(Colour colour)
{
    backColor_ = colour;
    changed();
}

void PictureBox::setBorder(bool border)
{
    border_ = border;
    changed();
}

QImage& PictureBox::drawingForUpdate()
{
    // The change is reported when the image is handed out, because the caller draws on it only
    // after this returns.
    changed();
    return drawing_;
}

void PictureBox::clearDrawing()
{
    // A null image is the "nothing drawn" state.
    drawing_ = QImage();
    changed();
}

void PictureBox::dump(QJsonObject& out) const
{
    Control::dump(out);
    out[QStringLiteral("BackColor")] = backColor_;
    out[QStringLiteral("BorderStyle")] = border_ ? 1 : 0;
    out[QStringLiteral("Picture")] = pictureJson(picture_);
}

} // namespace tavro
