#pragma once

#include "codecs/cost/decode_budget.h"
#include "codecs/picture_loader.h"

#include <QByteArrayView>
#include <QFile>

#include <atomic>

namespace tavro {

class HeifHelpers;

// Whether a file starting with `head` (its first bytes, 32 or more where it has them)
// is a HEIF file: a HEIC or HEIF photo, or an AVIF picture.
bool looksLikeHeif(QByteArrayView head);

// Loads the HEIF file open in `file` (named `path` for the picture and its messages):
// its primary picture, turned, mirrored and cropped as the file says, in sRGB, decoded
// from the file's thumbnail when that alone covers `displaySize`, else whole and scaled
// to cover it. Refused before any pixel is decoded when its declared size costs more
// than a decode of that size may; the decode runs within `budget`. libheif runs in one of
// `helpers`, a process whose memory the system caps and which is killed when the decode
// is overdue or `cancelled` is set; whatever it answers is checked as outside input.
PictureLoadResult loadHeifPicture(QFile& file, const QString& path, QSize displaySize,
                                  DecodeBudget& budget, HeifHelpers& helpers,
                                  const std::atomic<bool>* cancelled = nullptr);

} // namespace tavro
