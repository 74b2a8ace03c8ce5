// What the fretboard panel shows and how: its mode, mouse tracing, the scale
// manager's key and scale, and the look and note player of the ".fst"
// settings.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

#include "settings/fretboard_settings.h"

class FretboardStore : public QObject {
    Q_OBJECT
public:
    explicit FretboardStore(QObject *parent = nullptr) : QObject(parent) {}

    const FretboardSettings &settings() const { return m_settings; }
    // 0 current chord, 1 all notes, 2 all positions, 3 all known scales,
    // 4 scale matches.
    std::int32_t mode() const { return m_mode; }
    std::int32_t mouseTracing() const { return m_mouseTracing; }
    std::int32_t holdKey() const { return m_holdKey; }
    // The scale manager's key, a pitch class 0..11.
    std::int32_t scaleManagerKey() const { return m_scaleManagerKey; }
    const QString &currentScaleName() const { return m_currentScaleName; }
    // Each lit cell labelled with its degree from the chord's root (the
    // scale's tonic in the scale modes) in place of the plain box.
    bool showDegrees() const { return m_showDegrees; }

    // Colours and the instrument are brought into range (FretboardSettings::inRange).
    void setSettings(const FretboardSettings &settings);
    // Changes some of the settings, then sets them as above.
    void editSettings(const std::function<void(FretboardSettings &)> &edit);
    // 0..4; another value is ignored.
    void setMode(std::int32_t mode);
    void setMouseTracing(bool on);
    void setHoldKey(bool on);
    // Taken modulo 12.
    void setScaleManagerKey(std::int32_t key);
    void setCurrentScaleName(const QString &name);
    void setShowDegrees(bool on);

signals:
    void changed();

private:
    template <typename T> void assign(T &field, const T &value);

    FretboardSettings m_settings;
    std::int32_t m_mode = 0;
    std::int32_t m_mouseTracing = 1;
    std::int32_t m_holdKey = 0;
    std::int32_t m_scaleManagerKey = 0;
    QString m_currentScaleName = QStringLiteral("Ionic (Major)");
    bool m_showDegrees = false;
};
