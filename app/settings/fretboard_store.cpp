/*
 * Holds the fretboard panel's state and announces changes to it. The setters put their value into
 * range and pass it to assign(), which stays silent when nothing differs.
 */
#include "settings/fretboard_store.h"

template <typename T> void FretboardStore::assign(T &field, const T &value) {
    if (field == value)
        return;
    field = value;
    emit changed();
}

void FretboardStore::setSettings(const FretboardSettings &settings) { assign(m_settings, settings.inRange()); }

void FretboardStore::editSettings(const std::function<void(FretboardSettings &)> &edit) {
    FretboardSettings settings = m_settings;
    // The edit works on a copy, so however many fields it touches, changed() is emitted at most
    // once.
    edit(settings);
    setSettings(settings);
}

void FretboardStore::setMode(std::int32_t mode) {
    if (mode >= 0 && mode <= 4)
        assign(m_mode, mode);
}

void FretboardStore::setMouseTracing(bool on) { assign(m_mouseTracing, std::int32_t{on ? 1 : 0}); }
void FretboardStore::setHoldKey(bool on) { assign(m_holdKey, std::int32_t{on ? 1 : 0}); }
// The second modulo handles negative keys: -1 % 12 is -1, plus 12 gives 11.
void FretboardStore::setScaleManagerKey(std::int32_t key) { assign(m_scaleManagerKey, ((key % 12) + 12) % 12); }
void FretboardStore::setCurrentScaleName(const QString &name) { assign(m_currentScaleName, name); }
void FretboardStore::setShowDegrees(bool on) { assign(m_showDegrees, on); }
