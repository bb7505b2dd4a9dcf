#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Qt writes one image per icon file; this joins several sizes into one file.
bool writeIco(const QList<QImage>& images, const QString& path);
