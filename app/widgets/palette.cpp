/*
 * Supplies the fixed drawing colours and adapts desktop colours so that text stays legible.
 * Legibility is judged by a contrast ratio computed from relative luminance, and readableOn shifts
 * a colour's lightness until that ratio suffices. The desktop scheme uses it to fit the text
 * colour to the base.
 */
#include "widgets/palette.h"

#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>

QColor paletteColour(int index) {
    static const std::array<QColor, kPaletteSize> palette = {
        QColor(0, 0, 0),   QColor(255, 255, 255), QColor(200, 0, 0),   QColor(0, 100, 0),
        QColor(0, 0, 200), QColor(80, 200, 0),    QColor(0, 128, 128), QColor(200, 180, 0)};
    // An index out of range gives the first entry, black.
    if (index < 0 || index >= kPaletteSize) {
        return palette[0];
    }
    return palette[static_cast<std::size_t>(index)];
}

namespace {

// Undoes the sRGB gamma curve for each channel, then weights them by perceived brightness; black
// gives 0 and white 1.
double relativeLuminance(const QColor &c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

bool readableOnAll(const QColor &colour, std::initializer_list<QColor> backgrounds) {
    // With no backgrounds this is true, so readableOn returns the colour unchanged.
    return std::all_of(backgrounds.begin(), backgrounds.end(),
                       [&](const QColor &b) { return contrastRatio(colour, b) >= kReadableContrast; });
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Putting the lighter one on top makes the order of arguments irrelevant. The result runs from
    // 1 for equal luminance to 1.05 / 0.05 = 21 for black against white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &colour, std::initializer_list<QColor> backgrounds) {
    if (readableOnAll(colour, backgrounds))
        return colour;
    // Toward black when black stands out more from the backgrounds, else
    // toward white; in steps of one per cent of the lightness left.
    double darkest = 1.0;
    // Keeps the worst case for black, capped at 1 by the starting value. One background on which
    // white stands out more is enough to choose lightening: on pure black the quotient is 1 / 21.
    for (const QColor &b : backgrounds)
        darkest = std::min(darkest, contrastRatio(b, Qt::black) / contrastRatio(b, Qt::white));
    const bool darken = darkest >= 1.0;
    const QColor hsl = colour.toHsl();
    const float hue = std::max(0.0f, hsl.hslHueF()); // -1 for a grey
    const float saturation = hsl.hslSaturationF();
    const float lightness = hsl.lightnessF();
    // The smallest sufficient step wins, keeping the result near the wanted colour. From lightness
    // 0.4, step 25 gives 0.3 when darkening and 0.55 when lightening.
    for (int step = 1; step <= 100; ++step) {
        const float part = static_cast<float>(step) / 100.0f;
        const float l = darken ? lightness * (1.0f - part) : lightness + (1.0f - lightness) * part;
        const QColor candidate = QColor::fromHslF(hue, saturation, l).toRgb();
        if (readableOnAll(candidate, backgrounds))
            return candidate;
    }
    // Backgrounds both dark and light may leave no candidate that reads on all of them; the
    // extreme is then returned although it misses the threshold.
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

QColor ColourScheme::selection(const QColor &own) const {
    if (!desktop)
        return own;
    // A quarter of the highlight over the base.
    const auto mix = [](int a, int b) { return (3 * a + b) / 4; };
    // Integer division rounds down: base 255 with highlight 0 gives 765 / 4 = 191.
    return QColor(mix(base.red(), highlight.red()), mix(base.green(), highlight.green()),
                  mix(base.blue(), highlight.blue()));
}

ColourScheme colourScheme(bool desktop, const QPalette &palette) {
    if (!desktop)
        return {};
    ColourScheme scheme;
    scheme.desktop = true;
    scheme.base = palette.color(QPalette::Active, QPalette::Base);
    // The base must be set first, since the text is adjusted against it. The highlight is taken as
    // it is.
    scheme.text = readableOn(palette.color(QPalette::Active, QPalette::Text), {scheme.base});
    scheme.highlight = palette.color(QPalette::Active, QPalette::Highlight);
    return scheme;
}
