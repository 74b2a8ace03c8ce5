/*
 * Shows the chord to hold now and the one after it in a window of its own. playAlongState takes a
 * snapshot of chord, next chord, beat and bar from the document and the player. follow() compares
 * a new snapshot with the one on screen and asks for a repaint only when they differ, and
 * paintEvent draws from the one kept. Names and fingerings are read from the document while
 * painting, so they are not part of the snapshot. Changes of tuning or view flags repaint
 * directly.
 */
#include "sequence/play_along_view.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

#include "chordpanel/chord_diagram.h"
#include "data/quor_doc.h"
#include "notes.h"
#include "sequence/chordpro_export.h"
#include "sequence/sequence_player.h"
#include "settings/app_state.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"

namespace {

// The chord's stored fingering in the tuning, capo and hand in force.
ChordDiagramInput diagramOf(const CChord &chord, const AppState &state) {
    ChordDiagramInput input;
    // A position outside the voicing's range leaves input.position at its default.
    if (chord.position >= 0 && chord.position < ZV_POSITIONS)
        input.position = chord.voicing.positions[chord.position];
    input.octaveShift = chord.octaveShift;
    input.mirrored = state.view().leftHanded();
    input.capo = state.tuning().capo();
    // Strings are named only in a tuning other than the standard one. All six take their
    // accidentals from string 0, so they are spelt alike.
    if (!state.tuning().tuning().isStandard()) {
        for (std::size_t s = 0; s < 6; ++s)
            input.stringNames[s] = QString::fromLatin1(music::noteName(
                state.tuning().tuning().open[s], music::keyAccidentals(state.tuning().tuning().open[0], false)));
    }
    return input;
}

// The next chord that has steps after chord, round to the first.
int nextChord(const CQuorDoc &doc, int chord) {
    const int count = static_cast<int>(doc.chords.size());
    // Runs up to count, so chord itself is tried last and a lone playable chord is its own next. A
    // chord of -1 starts the search at 0, and an empty document skips the loop and its modulo.
    for (int k = 1; k <= count; ++k) {
        const int i = (chord + k) % count;
        if (doc.chords[static_cast<std::size_t>(i)]->patternLength > 0)
            return i;
    }
    return -1;
}

} // namespace

PlayAlongState playAlongState(const CQuorDoc &doc, const CSequencePlayer &player) {
    PlayAlongState s;
    s.beats = doc.timeSignature().beats;
    const int count = static_cast<int>(doc.chords.size());
    if (!player.isPlaying()) {
        const int selected = doc.selected;
        // Stopped, the view shows the selected chord, else the first, else none.
        s.chord = selected >= 0 && selected < count ? selected : (count > 0 ? 0 : -1);
    } else if (player.isPracticing()) {
        s.chord = player.practiceChord();
        s.beat = player.practiceBeat();
        s.bar = player.practiceBar();
        s.status = player.practiceStatus();
    } else {
        const std::vector<CStrum> &steps = player.steps();
        const int next = player.playStep();
        if (!steps.empty()) {
            // playStep() is the step to come, so the one sounding is the step before it, round the
            // end: of 32 steps, next 0 gives (0 + 31) % 32 = 31.
            const int struck = next < 0 ? static_cast<int>(steps.size()) - 1
                                        : (next + static_cast<int>(steps.size()) - 1) % static_cast<int>(steps.size());
            s.chord = steps[static_cast<std::size_t>(struck)].chordIndex;
            const int bar = stepsPerBar(doc.timeSignature());
            // With 16 steps to the bar and 4 to the beat, step 21 gives 5 / 4 + 1 = beat 2 and 21
            // / 16 + 1 = bar 2.
            s.beat = struck % bar / kStepsPerBeat + 1;
            s.bar = struck / bar + 1;
        }
    }
    // Comes before the search for next, which then treats the chord as missing. That search begins
    // one after its argument, hence loopFirst - 1: a loop from 4 passes 3 and tries 4 first.
    if (s.chord >= count)
        s.chord = -1;
    // In the count-in the next chord is the loop's first (or the first).
    s.next = nextChord(doc, s.chord < 0 ? (doc.loopFirst >= 0 ? doc.loopFirst - 1 : -1) : s.chord);
    return s;
}

PlayAlongView::PlayAlongView(CQuorDoc &doc, CSequencePlayer &player, const AppState &state, QWidget *parent)
    : QWidget(parent, Qt::Window), m_doc(doc), m_player(player), m_state(state) {
    setObjectName(QStringLiteral("playAlong"));
    setWindowTitle(QStringLiteral("Play along"));
    // Qt then does not clear the window before painting, so paintEvent has to fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(720, 480);
    auto *fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreen, &QShortcut::activated, this, [this] {
        setWindowState(windowState() ^ Qt::WindowFullScreen);
    });
    connect(&state.tuning(), &TuningStore::changed, this, qOverload<>(&QWidget::update));
    connect(&state.view(), &ViewFlagsStore::changed, this, qOverload<>(&QWidget::update));
    // Fills m_shown before the first paint.
    follow();
}

void PlayAlongView::follow() {
    const PlayAlongState now = playAlongState(m_doc, m_player);
    // A new field of PlayAlongState that is painted has to be compared here too, or its changes
    // will not show.
    if (now.chord != m_shown.chord || now.next != m_shown.next || now.beat != m_shown.beat ||
        now.bar != m_shown.bar || now.status != m_shown.status || now.beats != m_shown.beats) {
        m_shown = now;
        update();
    }
}

void PlayAlongView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = static_cast<int>(m_doc.chords.size());
    const auto nameOf = [&](int i) {
        return i >= 0 && i < count ? chordSymbolOf(*m_doc.chords[static_cast<std::size_t>(i)]) : QString();
    };
    // The current diagram takes two thirds of the width, the next one a third of that.
    const qreal text = std::max(24.0, height() / 10.0);
    // The tighter of width and height decides. At 720 by 480, text is 48 and the diagram gets at
    // most 432 by 360.
    const qreal big = std::min((width() * 0.6) / kChordDiagramSize.width(),
                               (height() - 2.5 * text) / kChordDiagramSize.height());
    // When the width decides, the shares are 0.05 + 0.6 + 0.05 + 0.3, which just fill the window.
    const qreal small = big / 2;
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(text * 0.8));
    painter.setFont(font);
    painter.setPen(QColor(140, 240, 10));

    const qreal left = width() * 0.05;
    const qreal top = text * 1.2;
    if (m_shown.chord >= 0) {
        painter.drawText(QRectF(left, 0, kChordDiagramSize.width() * big, text * 1.2), Qt::AlignCenter,
                         nameOf(m_shown.chord));
        // save and restore keep the shift and scale from reaching the text and dots drawn later.
        painter.save();
        painter.translate(left, top);
        painter.scale(big, big);
        paintChordDiagram(painter, diagramOf(*m_doc.chords[static_cast<std::size_t>(m_shown.chord)], m_state));
        painter.restore();
    }
    const qreal nextLeft = left + kChordDiagramSize.width() * big + width() * 0.05;
    if (m_shown.next >= 0) {
        painter.drawText(QRectF(nextLeft, 0, kChordDiagramSize.width() * small, text * 1.2), Qt::AlignCenter,
                         QStringLiteral("Next: %1").arg(nameOf(m_shown.next)));
        painter.save();
        painter.translate(nextLeft, top);
        painter.scale(small, small);
        paintChordDiagram(painter, diagramOf(*m_doc.chords[static_cast<std::size_t>(m_shown.next)], m_state));
        painter.restore();
    }

    // The beats of the bar as dots, the one now lit; the bar and the loop below.
    const qreal dot = text * 0.6;
    const qreal beatsTop = top + kChordDiagramSize.height() * small + text;
    for (int b = 1; b <= m_shown.beats; ++b) {
        // Half a dot of space between dots: at a height of 480 a dot is 28.8 wide and the next
        // starts 43.2 further on.
        const QRectF r(nextLeft + (b - 1) * dot * 1.5, beatsTop, dot, dot);
        painter.setBrush(b == m_shown.beat ? QColor(140, 240, 10) : QColor(20, 80, 0));
        painter.drawEllipse(r);
    }
    painter.setBrush(Qt::NoBrush);
    // Beat 0 means that no beat is being counted, so no label is shown; a running beat with bar 0
    // or less is the count-in.
    const QString bar = m_shown.beat == 0 ? QString()
                        : m_shown.bar <= 0 ? QStringLiteral("Count-in")
                                           : QStringLiteral("Bar %1").arg(m_shown.bar);
    painter.drawText(QRectF(nextLeft, beatsTop + dot * 1.5, width() - nextLeft, text * 1.2), Qt::AlignLeft, bar);
    painter.drawText(QRectF(nextLeft, beatsTop + dot * 1.5 + text * 1.2, width() - nextLeft, text * 1.2),
                     Qt::AlignLeft, m_shown.status);
}
