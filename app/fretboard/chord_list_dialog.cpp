/*
 * Builds the shared buttons of the chord list dialogs, warns when no chord is selected, and passes
 * a chosen chord to the panel by way of the chord store.
 */
#include "fretboard/chord_list_dialog.h"

#include <QDialog>
#include <QPushButton>

#include "core/messages.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"

ChordListButtons makeChordListButtons(QDialog &dialog, const std::function<void()> &show) {
    ChordListButtons buttons;
    buttons.show = new QPushButton(QStringLiteral("Show this chord"), &dialog);
    // Qt makes buttons in a dialog auto-default; left so, this one would take Enter from Done
    // while focused.
    buttons.show->setAutoDefault(false);
    QObject::connect(buttons.show, &QPushButton::clicked, &dialog, show);
    buttons.done = new QPushButton(QStringLiteral("Done"), &dialog);
    buttons.done->setObjectName(QString::number(IDOK));
    buttons.done->setDefault(true);
    QObject::connect(buttons.done, &QPushButton::clicked, &dialog, &QDialog::accept);
    return buttons;
}

void reportNoChordSelected() {
    showMessage(QStringLiteral("You have to select a chord!"), QStringLiteral("!!!"), MessageIcon::Warning,
                MessageButtons::Ok);
}

void showChordInPanel(AppState &state, const ChordListSendCommand &send, const QString &rootName,
                      const QString &typeName, int position) {
    // Stored first, because the command carries only an id and no chord.
    state.chord().setChordByNames(rootName, typeName, position);
    if (send)
        send(ID_REFRESH_CHORD_PANEL);
}
