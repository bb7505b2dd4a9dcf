#pragma once

#include <QImage>

// The preview shown before any picture is chosen: a soft neutral gradient with a
// camera drawn from plain shapes.
QImage drawBuiltinPreview(QSize size);
