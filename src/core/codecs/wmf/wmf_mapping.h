#pragma once

#include <QPoint>
#include <QRectF>
#include <QTransform>

namespace tavro::wmf {

namespace map_mode {
constexpr int Text = 1;
constexpr int LoMetric = 2;
constexpr int HiMetric = 3;
constexpr int LoEnglish = 4;
constexpr int HiEnglish = 5;
constexpr int Twips = 6;
constexpr int Isotropic = 7;
constexpr int Anisotropic = 8;
} // namespace map_mode

// Logical to device coordinates: the map mode with its window and viewport.
//
// "Device" is the picture's own space: for a placeable file the units of its bounding
// box, which also starts as window and viewport, so a file that only sets its window
// fills the box; for a plain file 96 dpi units with a viewport that follows the window
// until the file sets one, so the window is the picture. Both start anisotropic, as
// a program that places a metafile sets it up.
class ViewMapping
{
public:
    static ViewMapping forPlaceable(const QRect& boundingBox, int unitsPerInch);
    static ViewMapping forPlain();

    int mapMode() const { return mapMode_; }
    void setMapMode(int mode);

    void setWindowOrg(QPoint origin) { windowOrg_ = origin; }
    void setViewportOrg(QPoint origin) { viewportOrg_ = origin; }
    void setWindowExt(QPoint extent);
    void setViewportExt(QPoint extent);
    // Offsets add up record by record: they stop at a bound far beyond any picture
    // rather than overflow.
    void offsetWindowOrg(QPoint offset) { windowOrg_ = offsetBy(windowOrg_, offset); }
    void offsetViewportOrg(QPoint offset) { viewportOrg_ = offsetBy(viewportOrg_, offset); }
    void scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);

    QTransform logicalToDevice() const;

    bool windowExtSet() const { return windowExtSet_; }
    // The window rectangle in device coordinates.
    QRectF windowInDevice() const;

private:
    static QPoint offsetBy(QPoint origin, QPoint offset);
    bool scalesWithExtents() const
    {
        return mapMode_ == map_mode::Isotropic || mapMode_ == map_mode::Anisotropic;
    }
    QPointF effectiveViewportExt() const;
    double deviceUnitsPerLogical() const; // fixed map modes

    int mapMode_ = map_mode::Anisotropic;
    double deviceDpi_ = 96;
    QPoint windowOrg_;
    QPoint windowExt_{1, 1};
    QPoint viewportOrg_;
    QPoint viewportExt_{1, 1};
    bool windowExtSet_ = false;
    bool viewportFollowsWindow_ = true;
};

} // namespace tavro::wmf
