#pragma once

#include <QtGlobal>

#include <chrono>

// What one metafile may cost, whatever it holds: every file is hostile until parsed,
// and a few bytes can ask for gigabytes or minutes.
namespace tavro::wmf::limits {

// One bitmap in a record, and all the bitmaps of a file together.
constexpr int MaxBitmapSide = 16384;
constexpr qint64 BitmapPixels = qint64(32) * 1024 * 1024;
// A pattern brush is a small tile repeated; larger ones are not drawn with.
constexpr int MaxPatternSide = 1024;

// A file is read whole before it is parsed: larger ones are refused unread.
constexpr qint64 MaxFileBytes = qint64(64) << 20;
// Records a file may hold.
constexpr qint64 MaxRecords = 500'000;
// Slots of the object table: indices are 16-bit.
constexpr int MaxObjects = 65536;
// States saved and not yet restored; saves beyond are not kept.
constexpr int MaxSavedStates = 1024;

// How long one drawing of the whole file may take before it is given up.
constexpr std::chrono::milliseconds PlayTime(750);
// The rasterizing one drawing may cost, counted before each shape is drawn (so that a
// single shape never runs long): edges crossing scan lines, each weighted by how many
// meet on its line, all shapes together. About a second's work.
constexpr double PlayRasterWork = 16e6;
// Outlines with longer edges than this (in pixels) are filled without antialiasing:
// the antialiased fill of a long self-intersecting outline takes minutes.
constexpr double MaxAntialiasedEdgeLength = 50'000;

} // namespace tavro::wmf::limits

namespace tavro::wmf {

// Why a file was refused: broken, or beyond what one file may cost.
enum class Refusal
{
    Malformed,
    TooLarge,   // its bitmaps need more memory than a file may take
    TooComplex, // more records than a file may have
};

} // namespace tavro::wmf
