// The strings' tuning and the capo. Everything that turns frets into notes
// reads them here; in standard tuning without a capo the program is what it
// always was.
#pragma once

#include <QObject>

#include <array>

#include "fingering_source.h"
#include "tuning.h"

// A tuning and a capo as one value: what the tuning dialog edits and the
// profile keeps.
struct TuningSettings {
    voicing::Tuning tuning;
    int capo = 0; // 0..voicing::kMaxCapo; frets count from it

    bool isStandard() const { return tuning.isStandard() && capo == 0; }
    // What each string sounds at fret 0, capo included.
    std::array<int, 6> openNotes() const { return voicing::openNotes(tuning, capo); }
    // The name too: two tunings of the same notes are shown by their own names.
    bool operator==(const TuningSettings &other) const {
        return tuning == other.tuning && tuning.name == other.tuning.name && capo == other.capo;
    }
};

class TuningStore : public QObject {
    Q_OBJECT
public:
    explicit TuningStore(QObject *parent = nullptr) : QObject(parent) {}

    const TuningSettings &value() const { return m_value; }
    const voicing::Tuning &tuning() const { return m_value.tuning; }
    int capo() const { return m_value.capo; }
    bool isStandard() const { return m_value.isStandard(); }
    std::array<int, 6> openNotes() const { return m_value.openNotes(); }

    // The capo is brought into 0..voicing::kMaxCapo. Says changed() when either differs.
    void set(const TuningSettings &value);
    void setTuning(const voicing::Tuning &tuning) { set({tuning, m_value.capo}); }
    void setCapo(int capo) { set({m_value.tuning, capo}); }

signals:
    void changed();

private:
    TuningSettings m_value;
};
