#pragma once

// Small files made to cost a picture loader as much as possible: sizes declared far
// beyond the data, work multiplied by repetition, structures that wrap arithmetic.
// The tests, the hostile benchmark and the fuzzers' seed corpora all take them from here.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavro::test {

struct HostileFile
{
    QString name; // the file name, its extension telling the format
    QString what; // what it tries
    QByteArray bytes;
    QByteArray systemName = {}; // when set, the name's real bytes, which are not UTF-8
};

QList<HostileFile> hostileFiles();

// Small well-formed pictures of every raster form the loader reads (baseline and
// progressive JPEG, BMP of several depths and run-length, icon, PNG, WebP, TIFF): seeds
// for the fuzzers.
QList<HostileFile> smallPictures();

// HEIC and AVIF files encoded by heif-enc from small generated pictures: hostile ones
// (sizes declared past the budgets, a file cut short) and honest ones (with a
// thumbnail, with transparency, turned), which the fuzzers take as seeds too. Nothing
// when heif-enc is missing (heifEncoderAvailable() tells).
QList<HostileFile> heifFiles();

// Six photo-like JPEGs of 12 megapixels, for files that change while they are read.
QList<HostileFile> photos();

// Small pictures whose names are not UTF-8 (Latin-1, Shift_JIS), each named as it reads.
QList<HostileFile> oddlyNamedPictures();

// One of them by name; an empty array when there is no such file.
QByteArray hostileFile(const QString& name);

} // namespace tavro::test
