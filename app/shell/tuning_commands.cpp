#include "shell/tuning_commands.h"

#include <QLabel>
#include <QStatusBar>

#include "chordpanel/current_chord.h"
#include "chordpanel/tuning_dialog.h"
#include "core/command_dispatcher.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/profile.h"

void loadTuning(AppState &state, const Profile &profile) {
    const std::optional<voicing::Tuning> tuning = voicing::parseTuning(profile.tuningNotes().toStdString());
    const int capo = profile.capo();
    state.strings = TuningSettings{};
    if (tuning)
        state.strings.tuning = *tuning;
    if (tuning && capo >= 0 && capo <= voicing::kMaxCapo)
        state.strings.capo = capo;
}

TuningCommands::TuningCommands(AppState &state, Profile &profile, CommandDispatcher &commands, QStatusBar *statusBar,
                               std::function<void()> changed, QWidget *dialogParent)
    : QObject(dialogParent), m_state(state), m_profile(profile), m_changed(std::move(changed)),
      m_dialogParent(dialogParent) {
    m_label = new QLabel(statusBar);
    m_label->setObjectName(QStringLiteral("TuningStatus"));
    statusBar->insertPermanentWidget(0, m_label);
    commands.setRule(ID_TUNING_AND_CAPO, [] { return CommandState{true, std::nullopt}; });
    commands.setHandler(ID_TUNING_AND_CAPO, [this] {
        const std::optional<TuningSettings> chosen = askTuning(m_state.strings, m_dialogParent);
        if (!chosen)
            return;
        m_state.strings = *chosen;
        m_profile.setTuning(QString::fromStdString(chosen->tuning.notesText()), chosen->capo);
        if (m_changed)
            m_changed();
    });
    refreshStatus(nullptr);
}

void TuningCommands::refreshStatus(const CurrentChordModel *chord) {
    QString text = tuningStatusText(m_state.strings);
    if (chord != nullptr && m_state.strings.capo > 0) {
        const QString shape = chord->capoShapeText();
        if (!shape.isEmpty())
            text += QStringLiteral("  |  ") + shape;
    }
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
}
