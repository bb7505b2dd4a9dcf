#pragma once

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tavro {

// The shared module's globals.
struct Module1
{
    // Layout settings, twips, from the settings file.
    int16_t topmargin = 0;
    int16_t xgap = 0;
    int16_t ygap = 0;
    int16_t midasix = 0;
    int16_t midasiy = 0;
    // Label part of each settings record (with its "；"), written back unchanged.
    std::array<QString, 5> reclabel;

    // The five layout values in record order.
    using LayoutValues = std::array<int16_t, 5>;
    LayoutValues layoutValues() const { return {topmargin, xgap, ygap, midasix, midasiy}; }
    void setLayoutValues(const LayoutValues& values);

    QString imagefolder;
    QString savefolder;
    int16_t foldermode = 0; // 1 picture folder, 2 save folder

    // Free-size box of the viewer; dynamic values holding 32-bit floats.
    std::optional<float> screenw;
    std::optional<float> screenh;

    int16_t titlesel = 0;   // 1: the move buttons move the album title
    int16_t titleshown = 0; // 1: the album title is meant to be shown
    double sheetw = 0;
    double sheeth = 0;

    QJsonObject dump() const;
};

} // namespace tavro
