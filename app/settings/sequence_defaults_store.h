// The display and playback settings a new sequence starts with. The
// properties sheet edits them as it edits a sequence's own, so the next new
// sequence takes what the user last chose; the playing sequence says here
// whether it tracks the fretboard.
#pragma once

#include <QObject>

#include "data/sequence_settings.h"

class SequenceDefaultsStore : public QObject {
    Q_OBJECT
public:
    explicit SequenceDefaultsStore(QObject *parent = nullptr) : QObject(parent) {}

    const SequenceSettings &values() const { return m_values; }
    // Says changed() when any value differs.
    void setValues(const SequenceSettings &values);
    void setTrackFretboard(bool on);

signals:
    void changed();

private:
    SequenceSettings m_values;
};
