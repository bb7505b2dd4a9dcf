#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tavro {

// A font as the program's elements carry it, by the name the program uses.
struct FontSpec
{
    QString name;
    double size = 9.75; // points
    bool bold = false;

    bool operator==(const FontSpec&) const = default;
};

// The face of the words no control names a font for: the menus, and the toolkit's own
// dialogs and tips beside them.
inline const FontSpec MenuFont{QStringLiteral("MS UI Gothic"), 9, false};

// Maps the program's font names (Windows fonts such as "ＭＳ ゴシック") to installed
// families of the same kind (gothic, proportional gothic, mincho, sans), so that
// Japanese text renders. A name that maps to nothing is a font that does not exist.
class FontCatalog
{
public:
    // The installed family that stands for `name`, or nothing.
    static std::optional<QString> installedFamily(const QString& name);
    static bool exists(const QString& name) { return installedFamily(name).has_value(); }

    // The font to draw `wanted` with at `dotsPerInch` (the screen's logical resolution).
    static QFont qfont(const FontSpec& wanted, double dotsPerInch);

    // Size of a text in twips as a label sized to its text shows it: one line per line
    // feed, nothing wrapped, whole pixels.
    static QSizeF textSize(const QString& text, const FontSpec& wanted, double twipsPerPixelX,
                           double twipsPerPixelY);
};

} // namespace tavro
