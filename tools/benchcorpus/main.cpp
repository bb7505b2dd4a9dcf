// Writes photo-like JPEG files for the placement benchmark: smooth scenes with fine
// grain and texture, so that each file carries about as many bytes as a camera photo
// of its size (JPEG decoding costs in proportion to the bytes).
//
//   benchcorpus OUTPUT_DIR LANDSCAPE_COUNT PORTRAIT_COUNT [WIDTH HEIGHT]

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Smooth value noise on a coarse lattice, bilinearly interpolated.
class ValueNoise
{
public:
    // Holds (cells + 1) squared lattice values so the right and bottom edges have corners to
    // interpolate towards; 4 cells give 25 values, drawn in order from the caller's generator.
    ValueNoise(int cells, std::mt19937& random) : cells_(cells), values_((cells + 1) * (cells + 1))
    {
        std::uniform_real_distribution<float> unit(0, 1);
        for (float& value : values_)
            value = unit(random);
    }
    float at(float u, float v) const // u, v in [0, 1]
    {
        const float x = u * cells_, y = v * cells_;
        // Capping at cells - 1 keeps u = 1 inside the lattice: x0 becomes cells - 1 and fx becomes
        // 1, which reads the last column exactly.
        const int x0 = std::min(int(x), cells_ - 1), y0 = std::min(int(y), cells_ - 1);
        const float fx = x - x0, fy = y - y0;
        auto value = [&](int cx, int cy) { return values_[cy * (cells_ + 1) + cx]; };
        const float top = value(x0, y0) * (1 - fx) + value(x0 + 1, y0) * fx;
        const float bottom = value(x0, y0 + 1) * (1 - fx) + value(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }

private:
    int cells_;
    std::vector<float> values_;
};

QImage photoLike(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    // The lattices are drawn in this order from one generator, so the seed fixes all of them; 700
    // cells across 4000 pixels is about 5.7 pixels per cell, close to pixel-level texture.
    const ValueNoise sky(4, random), land(12, random), detail(160, random), fine(700, random);
    // Grain is drawn independently for each channel of each pixel, which keeps the file from
    // compressing as well as a smooth picture would.
    std::normal_distribution<float> grain(0, 9);
    // The horizon falls between 0.35 and 0.65 of the height.
    const float horizon = 0.35f + 0.3f * std::uniform_real_distribution<float>(0, 1)(random);
    const float hue = std::uniform_real_distribution<float>(0, 1)(random);

    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float v = float(y) / height;
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / width;
            float r, g, b;
            // The land noise read at v = 0.5 varies only with u, so the horizon line wobbles by at
            // most 0.04 of the height across the width.
            if (v < horizon + 0.08f * (land.at(u, 0.5f) - 0.5f)) {
                const float cloud = sky.at(u, v) * 0.6f + detail.at(u, v) * 0.25f;
                r = 90 + 120 * cloud;
                g = 130 + 100 * cloud;
                b = 200 + 50 * cloud;
            } else {
                const float shade =
                    land.at(u, v) * 0.5f + detail.at(u, v) * 0.3f + fine.at(u, v) * 0.2f;
                r = 60 + 140 * shade * (0.6f + hue);
                g = 80 + 120 * shade;
                b = 40 + 90 * shade * (1.4f - hue);
            }
            // The float is truncated to int before clamping to 0..255.
            auto clamp = [](float c) { return std::clamp(int(c), 0, 255); };
            line[x] =
                qRgb(clamp(r + grain(random)), clamp(g + grain(random)), clamp(b + grain(random)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: benchcorpus OUTPUT_DIR LANDSCAPE PORTRAIT [WIDTH HEIGHT]\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const int landscape = std::atoi(argv[2]);
    const int portrait = std::atoi(argv[3]);
    // Without the size arguments every picture is 4000 x 3000.
    const int width = argc == 6 ? std::atoi(argv[4]) : 4000;
    const int height = argc == 6 ? std::atoi(argv[5]) : 3000;
    QDir().mkpath(output);

    std::atomic<int> failures = 0;
    QThreadPool pool;
    for (int i = 0; i < landscape + portrait; ++i) {
        // Each task copies i and the size settings but shares the counter, which is atomic because
        // the tasks run concurrently.
        pool.start([=, &failures] {
            // Indices below the landscape count are landscape; the rest swap width and height, so
            // landscape 2 and portrait 1 give two 4000 x 3000 files and one 3000 x 4000 file.
            const bool upright = i >= landscape;
            const QImage image =
                photoLike(upright ? height : width, upright ? width : height, 1000u + unsigned(i));
            const QString name =
                QStringLiteral("%1/photo-%2.jpg").arg(output).arg(i + 1, 3, 10, QChar(u'0'));
            QImageWriter writer(name, "jpeg");
            writer.setQuality(90);
            if (!writer.write(image))
                ++failures;
        });
    }
    pool.waitForDone();
    // Waits for every task first, then exits 1 if any write failed.
    return failures == 0 ? 0 : 1;
}
