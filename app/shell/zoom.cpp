/*
 * Multiplies the scale factor found in the environment by the profile's zoom and puts the product
 * back for Qt to read.
 */
#include "zoom.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

#include "settings/profile.h"

QByteArray zoomedScaleFactor(int percent, const QByteArray &existing) {
    bool ok = false;
    double factor = existing.isEmpty() ? 1.0 : existing.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor <= 0)
        factor = 1.0;
    factor *= validZoomPercent(percent) / 100.0;
    // A product such as 0.8 * 1.25 can miss 1 by a rounding error, hence the tolerance.
    if (std::abs(factor - 1.0) < 1e-9)
        return {};
    return QByteArray::number(factor, 'g', 6);
}

void applyProfileZoom() {
    const Profile profile;
    const QByteArray factor = zoomedScaleFactor(profile.zoomPercent(), qgetenv("QT_SCALE_FACTOR"));
    if (!factor.isEmpty())
        qputenv("QT_SCALE_FACTOR", factor);
}
