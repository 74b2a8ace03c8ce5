/*
 * Stores the tuning and capo, announcing a change only when the clamped value differs.
 */
#include "settings/tuning_store.h"

#include <algorithm>

void TuningStore::set(const TuningSettings &value) {
    TuningSettings next = value;
    next.capo = std::clamp(next.capo, 0, voicing::kMaxCapo);
    if (next == m_value)
        return;
    m_value = next;
    emit changed();
}
