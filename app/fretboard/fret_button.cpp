#include "fret_button.h"

#include <QPainter>

#include "core/messages.h"
#include "fretboard/scale_manager.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/fretboard_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"

bool loadFretboardBackground(FretboardSettings &settings, QImage &image, BitmapInfo &info) {
    if (settings.showBackgroundImage == 0) {
        return false;
    }
    if (LoadBitmapFile(settings.backgroundImagePath, &image, &info) != kBitmapLoaded) {
        settings.showBackgroundImage = 0;
        // The loader's own message does not say which file; the user needs to know.
        showMessage(QStringLiteral("The background image \"%1\" could not be loaded. The fretboard is "
                                   "drawn without a background image.")
                        .arg(settings.backgroundImagePath),
                    QStringLiteral("Quor"), MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    return true;
}

CFretButton::CFretButton(AppState &state, FretboardModel &model, const ScaleManager &scales, QWidget *parent)
    : QWidget(parent), m_state(state), m_model(model), m_scales(scales) {
    setObjectName(QString::number(IDC_FRET_DISPLAY));
    resize(kFretButtonSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral("Fretboard display"));
    setStatusTip(QStringLiteral("Shows the current chord (or scale)"));
    loadBackground();
    refill();
}

bool CFretButton::loadBackground() {
    FretboardSettings settings = m_state.fretboard().settings();
    const bool loaded = loadFretboardBackground(settings, m_background, m_info);
    m_state.fretboard().setSettings(settings);
    return loaded;
}

void CFretButton::refill() {
    if (!m_model.freeMode())
        m_model.fill(currentFillInput(m_state, m_scales.scaleMask()));
}

FretboardInput CFretButton::paintInput() const {
    FretboardInput in;
    in.size = kFretButtonSize;
    applyFretboardSettings(in, m_state.fretboard().settings());
    in.background = m_background;
    in.mode = m_state.fretboard().mode();
    in.freeMode = m_model.freeMode();
    in.mirrored = m_state.view().leftHanded() != 0;
    in.fretMarkers = m_state.view().fretMarkers() != 0;
    in.openNotes = m_state.tuning().tuning().open;
    in.capo = m_state.tuning().capo();
    if (in.freeMode) {
        in.checked = m_model.config.checked;
        in.marked = m_model.config.marked;
        in.labels = currentCellLabels(m_state, currentFillInput(m_state, m_scales.scaleMask()));
        return in;
    }
    const FretFillInput fill = currentFillInput(m_state, m_scales.scaleMask());
    in.notes = m_model.notes;
    in.roots = m_model.roots;
    if (fill.position >= 0 && fill.position < ZV_POSITIONS) {
        in.chord = fill.block.positions[fill.position];
    }
    in.octaveShift = fill.octaveShift;
    in.openNotes = fill.openNotes;
    in.capo = fill.capo;
    in.labels = currentCellLabels(m_state, fill);
    return in;
}

void CFretButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The panel's scale; each axis to the widget's rounded size, so the
    // board covers it whole.
    if (size() != kFretButtonSize)
        p.scale(static_cast<qreal>(width()) / kFretButtonSize.width(),
                static_cast<qreal>(height()) / kFretButtonSize.height());
    paintFretboard(p, paintInput());
}
