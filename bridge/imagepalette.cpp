#include "imagepalette.h"

#include "iconscene.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ImagePalette {

namespace {

constexpr int SampleBox = 48;
constexpr int MinAlpha = 160;
constexpr int MinDistanceSquared = 52 * 52;
constexpr int MaxColors = 6;

struct Bucket
{
    quint64 weight = 0;
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
};

struct Candidate
{
    int red = 0;
    int green = 0;
    int blue = 0;
    double score = 0;
    bool vivid = false;
    quint32 rgb() const { return 0xFF000000u | quint32(red) << 16 | quint32(green) << 8 | quint32(blue); }
};

} // namespace

QVariantList fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage sample = image.scaled(SampleBox, SampleBox, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    std::vector<Bucket> buckets(4096);
    for (int y = 0; y < sample.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(sample.constScanLine(y));
        for (int x = 0; x < sample.width(); ++x) {
            const QRgb px = line[x];
            const int alpha = qAlpha(px);
            if (alpha < MinAlpha)
                continue;
            const int r = qRed(px), g = qGreen(px), b = qBlue(px);
            Bucket &bucket = buckets[size_t((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4))];
            bucket.weight += quint64(alpha);
            bucket.red += quint64(alpha) * quint64(r);
            bucket.green += quint64(alpha) * quint64(g);
            bucket.blue += quint64(alpha) * quint64(b);
        }
    }

    std::vector<Candidate> candidates;
    bool anyVivid = false;
    for (const Bucket &bucket : buckets) {
        if (bucket.weight == 0)
            continue;
        Candidate c;
        c.red = int(bucket.red / bucket.weight);
        c.green = int(bucket.green / bucket.weight);
        c.blue = int(bucket.blue / bucket.weight);
        const double hi = std::max({c.red, c.green, c.blue}) / 255.0;
        const double lo = std::min({c.red, c.green, c.blue}) / 255.0;
        const double lightness = (hi + lo) / 2;
        const double saturation = hi == lo ? 0.0 : (hi - lo) / (1 - std::abs(2 * lightness - 1));
        c.score = (0.75 * saturation + 0.25) * double(bucket.weight);
        c.vivid = lightness > 0.12 && lightness < 0.88 && saturation > 0.15;
        anyVivid = anyVivid || c.vivid;
        candidates.push_back(c);
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.rgb() < b.rgb();
    });

    std::vector<Candidate> chosen;
    QVariantList result;
    for (const Candidate &c : candidates) {
        if (anyVivid && !c.vivid)
            continue;
        const bool tooClose = std::any_of(chosen.cbegin(), chosen.cend(), [&c](const Candidate &other) {
            const int dr = c.red - other.red, dg = c.green - other.green, db = c.blue - other.blue;
            return dr * dr + dg * dg + db * db < MinDistanceSquared;
        });
        if (tooClose)
            continue;
        chosen.push_back(c);
        result.append(QString::asprintf("#%02x%02x%02x", c.red, c.green, c.blue));
        if (int(chosen.size()) == MaxColors)
            break;
    }
    return result;
}

QVariantList fromSource(const QString &source)
{
    return fromImage(IconScene::loadIconSource(source));
}

} // namespace ImagePalette
