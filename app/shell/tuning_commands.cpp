/*
 * Keeps the tuning and capo in step between the profile, the state's tuning store and a label in
 * the status bar. loadTuning() carries the profile's values into the store; a choice made in the
 * dialog goes to the profile and then to the store. The changed signals of the tuning and chord
 * stores lead to refreshStatus(), which rebuilds the label from the current state.
 */
#include "shell/tuning_commands.h"

#include <QLabel>
#include <QStatusBar>

#include "chordpanel/current_chord.h"
#include "chordpanel/tuning_dialog.h"
#include "core/command_dispatcher.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/profile.h"
#include "settings/tuning_store.h"

void loadTuning(AppState &state, const Profile &profile) {
    const std::optional<voicing::Tuning> tuning = voicing::parseTuning(profile.tuningNotes().toStdString());
    const int capo = profile.capo();
    TuningSettings read;
    if (tuning)
        read.tuning = *tuning;
    // The capo counts only together with readable notes: a capo of 3 beside unreadable notes is
    // dropped, and both keep the defaults of TuningSettings.
    if (tuning && capo >= 0 && capo <= voicing::kMaxCapo)
        read.capo = capo;
    state.tuning().set(read);
}

TuningCommands::TuningCommands(AppState &state, Profile &profile, CommandDispatcher &commands, QStatusBar *statusBar,
                               const CurrentChordModel *chord, QWidget *dialogParent)
    : QObject(dialogParent), m_state(state), m_profile(profile), m_chord(chord), m_dialogParent(dialogParent) {
    m_label = new QLabel(statusBar);
    m_label->setObjectName(QStringLiteral("TuningStatus"));
    statusBar->insertPermanentWidget(0, m_label);
    commands.setRule(ID_TUNING_AND_CAPO, [] { return CommandState{true, std::nullopt}; });
    commands.setHandler(ID_TUNING_AND_CAPO, [this] {
        const std::optional<TuningSettings> chosen = askTuning(m_state.tuning().value(), m_dialogParent);
        if (!chosen)
            return;
        m_profile.setTuning(QString::fromStdString(chosen->tuning.notesText()), chosen->capo);
        m_state.tuning().set(*chosen);
    });
    connect(&m_state.tuning(), &TuningStore::changed, this, &TuningCommands::refreshStatus);
    connect(&m_state.chord(), &CurrentChordStore::changed, this, &TuningCommands::refreshStatus);
    // The signals tell only of later changes, so the label is filled once here.
    refreshStatus();
}

void TuningCommands::refreshStatus() {
    QString text = tuningStatusText(m_state.tuning().value());
    if (m_chord != nullptr && m_state.tuning().capo() > 0) {
        const QString shape = m_chord->capoShapeText();
        if (!shape.isEmpty())
            text += QStringLiteral("  |  ") + shape;
    }
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
}
