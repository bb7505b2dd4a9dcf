#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavro::desktop {

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::setPicture(const Picture& picture)
{
    if (picture.isNull()) {
        clear();
        return;
    }
    QGuiApplication::clipboard()->setImage(picture.image());
}

Picture QtClipboard::picture()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return Picture();
    return Picture::fromImage(image, QStringLiteral("clipboard"));
}

} // namespace tavro::desktop
