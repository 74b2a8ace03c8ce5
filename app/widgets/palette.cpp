#include "widgets/palette.h"

#include <array>

QColor paletteColour(int index) {
    static const std::array<QColor, kPaletteSize> palette = {
        QColor(0, 0, 0),   QColor(255, 255, 255), QColor(200, 0, 0),   QColor(0, 100, 0),
        QColor(0, 0, 200), QColor(80, 200, 0),    QColor(0, 128, 128), QColor(200, 180, 0)};
    if (index < 0 || index >= kPaletteSize) {
        return palette[0];
    }
    return palette[static_cast<std::size_t>(index)];
}
