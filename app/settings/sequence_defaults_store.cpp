/*
 * Both setters end in setValues(), which ignores equal values, so changed() follows only a real
 * difference.
 */
#include "settings/sequence_defaults_store.h"

void SequenceDefaultsStore::setValues(const SequenceSettings &values) {
    if (sameSequenceSettings(values, m_values))
        return;
    m_values = values;
    emit changed();
}

void SequenceDefaultsStore::setTrackFretboard(bool on) {
    SequenceSettings next = m_values;
    next.trackFretboard = on ? 1 : 0;
    setValues(next);
}
