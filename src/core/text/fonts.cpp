/*
 * Resolves the font names that the program's elements carry to families installed on the system,
 * and builds fonts from them. installedFamily maps a recognised name to its kind and tries that
 * kind's families in order of preference. Any other name is matched case-insensitively against the
 * installed families. The answer, found or not, is cached per name under a mutex. qfont builds a
 * font from that family, or from a fixed fallback family, and textSize measures unwrapped text
 * through the label layout.
 */
#include "fonts.h"

#include "text/label_text.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <mutex>

namespace tavro {
namespace {

enum class FontKind
{
    Gothic,
    ProportionalGothic,
    Mincho,
    ProportionalMincho,
    Sans
};

// Windows font names the program uses, by kind.
const QHash<QString, FontKind>& knownNames()
{
    // Looked up with the name trimmed, so surrounding spaces do not matter.
    static const QHash<QString, FontKind> names = {
        {QStringLiteral("ＭＳ ゴシック"), FontKind::Gothic},
        {QStringLiteral("MS Gothic"), FontKind::Gothic},
        {QStringLiteral("標準ゴシック"), FontKind::Gothic},
        {QStringLiteral("ＭＳ Ｐゴシック"), FontKind::ProportionalGothic},
        {QStringLiteral("MS PGothic"), FontKind::ProportionalGothic},
        {QStringLiteral("MS UI Gothic"), FontKind::ProportionalGothic},
        {QStringLiteral("HGP創英角ｺﾞｼｯｸUB"), FontKind::ProportionalGothic},
        {QStringLiteral("HGP創英角ﾎﾟｯﾌﾟ体"), FontKind::ProportionalGothic},
        {QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"), FontKind::Gothic},
        {QStringLiteral("ＭＳ 明朝"), FontKind::Mincho},
        {QStringLiteral("MS Mincho"), FontKind::Mincho},
        {QStringLiteral("標準明朝"), FontKind::Mincho},
        {QStringLiteral("HG正楷書体-PRO"), FontKind::Mincho},
        {QStringLiteral("ＭＳ Ｐ明朝"), FontKind::ProportionalMincho},
        {QStringLiteral("MS PMincho"), FontKind::ProportionalMincho},
        {QStringLiteral("MS Sans Serif"), FontKind::Sans},
        {QStringLiteral("Arial"), FontKind::Sans},
    };
    return names;
}

// The kind's own family comes first and the other as second choice; sans falls back to a
// proportional gothic.
QStringList candidatesFor(FontKind kind)
{
    switch (kind) {
    case FontKind::Gothic:
        return {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")};
    case FontKind::ProportionalGothic:
        return {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
    case FontKind::Mincho:
        return {QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho")};
    case FontKind::ProportionalMincho:
        return {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")};
    case FontKind::Sans:
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")};
    }
    return {};
}

} // namespace

std::optional<QString> FontCatalog::installedFamily(const QString& name)
{
    // Metafiles are drawn on loader threads too.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // Keyed by the name exactly as given, untrimmed; a name found missing stays missing for the
    // life of the process.
    static QHash<QString, std::optional<QString>> cache;
    if (auto found = cache.constFind(name); found != cache.constEnd())
        return *found;

    const QStringList families = QFontDatabase::families();
    std::optional<QString> result;
    if (auto known = knownNames().constFind(name.trimmed()); known != knownNames().constEnd()) {
        for (const QString& candidate : candidatesFor(*known)) {
            if (families.contains(candidate)) {
                result = candidate;
                break;
            }
        }
    } else if (!name.trimmed().isEmpty()) {
        // An unknown name must equal an installed family apart from case; a blank name maps to
        // nothing.
        for (const QString& family : families) {
            if (family.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                result = family;
                break;
            }
        }
    }
    cache.insert(name, result);
    return result;
}

QFont FontCatalog::qfont(const FontSpec& wanted, double dotsPerInch)
{
    QFont font(installedFamily(wanted.name).value_or(QStringLiteral("IPAPGothic")));
    // Converts points to pixels at dotsPerInch, rounded and at least 1: 9.75 points at 96 dpi
    // gives 13 pixels.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(wanted.size * dotsPerInch / 72.0))));
    font.setBold(wanted.bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QSizeF FontCatalog::textSize(const QString& text, const FontSpec& wanted, double twipsPerPixelX,
                             double twipsPerPixelY)
{
    // Turns twips per pixel back into dots per inch: 15 twips a pixel gives 96.
    const QFont font = qfont(wanted, 1440.0 / twipsPerPixelY);
    // A wrap width of 0 keeps each line between line feeds whole.
    const QSize pixels = labelTextPixels(labelLines(text, QFontMetricsF(font), 0), font);
    return QSizeF(pixels.width() * twipsPerPixelX, pixels.height() * twipsPerPixelY);
}

} // namespace tavro
