/*
 * Builds the spoken name of the chord diagram and hooks it into Qt's accessibility. Once the
 * factory is installed, Qt can ask it for an interface to an object, and a chord button gets one
 * that reads its texts from the button's model. The model's changed signal raises a name-changed
 * event, so that a reader can ask for the name afresh. A free function that needs no button puts
 * the name together.
 */
#include "chordpanel/chord_diagram_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

#include "chordpanel/chord_button.h"
#include "chordpanel/current_chord.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"

namespace {

// Stored frets of 199 and above stand for a string that is not played; 0 is an open string, which
// sounds.
bool mutedFret(int fret) { return fret >= 199; }

class ChordDiagramAccessible : public QAccessibleWidget {
public:
    explicit ChordDiagramAccessible(CChordButton *button) : QAccessibleWidget(button, QAccessible::Graphic) {
        // The interface lives as long as the button: a new chord is news to
        // whoever reads the name.
        QObject::connect(&button->model(), &CurrentChordModel::changed, button, [button] {
            QAccessibleEvent event(button, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        });
    }

    // The name is built from the model on each request, so there is no stored copy to go stale
    // when the event above is sent.
    QString text(QAccessible::Text t) const override {
        auto *button = static_cast<CChordButton *>(widget());
        if (t == QAccessible::Name) {
            const CurrentChordModel &model = button->model();
            const AppState &state = model.state();
            return chordDiagramAccessibleName(state.chord().rootName(), state.chord().typeName(),
                                              state.chord().position(), GetAvailablePositions(&model.block()),
                                              model.currentFingering(), state.tuning().capo());
        }
        if (t == QAccessible::Description)
            return button->statusTip();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *chordDiagramFactory(const QString &, QObject *object) {
    if (auto *button = qobject_cast<CChordButton *>(object))
        return new ChordDiagramAccessible(button);
    // A null result tells Qt that this factory does not handle the object.
    return nullptr;
}

} // namespace

QString chordDiagramAccessibleName(const QString &rootName, const QString &typeName, int position,
                                   int positionCount, const ChordPosition &fingering, int capo) {
    QString name = QString(rootName).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char(' ') + typeName;
    if (fingering.valid == 0)
        return name + QStringLiteral(", no fingering");
    QStringList frets;
    QStringList fingers;
    for (int s = 0; s < 6; ++s) {
        const int fret = fingering.frets[s];
        if (mutedFret(fret)) {
            frets << QStringLiteral("x");
            continue;
        }
        frets << QString::number(fret);
        const int finger = fingering.fingers[s];
        // A muted string has already been skipped, so the finger list can be shorter than the fret
        // list: "x 3 2 0 1 0" has six frets but five fingers.
        fingers << (fret != 0 && finger >= 1 && finger <= 4 ? QString::number(finger) : QStringLiteral("-"));
    }
    name += QStringLiteral(", position %1 of %2: %3, fingers %4")
                .arg(position + 1)
                .arg(positionCount)
                .arg(frets.join(QLatin1Char(' ')), fingers.join(QLatin1Char(' ')));
    if (capo > 0)
        name += QStringLiteral(", capo %1").arg(capo);
    return name;
}

void installChordDiagramAccessible() {
    // The static initialiser runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(chordDiagramFactory);
        return true;
    }();
    (void)installed;
}
