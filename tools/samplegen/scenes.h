#pragma once

#include <QImage>

// Synthetic sample pictures: soft landscapes and geometric compositions, no text.
// Each is deterministic so regenerating gives the same files.
QImage drawHillsAtSunset(QSize size);
QImage drawMountainPanorama(QSize size);
QImage drawLakeReflection(QSize size);
QImage drawNightSky(QSize size);
QImage drawLighthouse(QSize size);
QImage drawOverlappingCircles(QSize size);
QImage drawDiagonalStripes(QSize size);
QImage drawMosaicTiles(QSize size);
QImage drawBubbles(QSize size);
QImage drawWaveBands(QSize size);
QImage drawFlowerIcon(int side);
QImage drawBalloon(QSize size); // transparent background
QImage drawRainbowArcs(QSize size);
