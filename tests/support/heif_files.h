#pragma once

// HEIC and AVIF fixtures, encoded at test time by `heif-enc` (libheif-examples) from a
// picture made in the test, and the edits that turn them into hostile or turned files.

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <optional>

namespace tavro::test {

enum class HeifKind
{
    Heic,
    Avif
};

// Whether heif-enc can be run here; tests that need it skip with this reason when not.
bool heifEncoderAvailable();
inline const char* heifEncoderMissing()
{
    return "heif-enc (libheif-examples) is not installed: run scripts/setup.sh";
}

// `image` encoded by heif-enc, with its colour profile when it has one; `arguments` go
// to heif-enc as they are (a thumbnail: {"-t", "160"}). Nothing when heif-enc is
// missing or fails.
std::optional<QByteArray> heifEncoded(const QImage& image, HeifKind kind,
                                      const QStringList& arguments = {});

// The file with every picture's declared size (its `ispe`) rewritten, the coded data
// left as it was.
QByteArray withDeclaredHeifSize(QByteArray heif, int width, int height);

// The file with its primary picture turned `quarterTurns` times anticlockwise (an
// `irot` property added to it), the offsets of its data moved to match.
QByteArray withHeifRotation(const QByteArray& heif, int quarterTurns);

} // namespace tavro::test
