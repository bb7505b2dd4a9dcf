/*
 * Names, once and lazily, the menu arrays whose ticked item is saved with a collage and restored
 * when one is read.
 */
#include "collage.h"

namespace tavro {

const std::vector<QString>& collageMenuArrays()
{
    static const std::vector<QString> arrays{
        QStringLiteral("m11"),     QStringLiteral("al11"), QStringLiteral("m121"),
        QStringLiteral("m131"),    QStringLiteral("m141"), QStringLiteral("m21"),
        QStringLiteral("scwid11"), QStringLiteral("m221"), QStringLiteral("m711")};
    return arrays;
}

} // namespace tavro
