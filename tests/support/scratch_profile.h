// Points QSettings' user profile at a fresh temporary folder for as long as
// it lives, so no test touches the real "ZVZ/Quor" profile.
#pragma once

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

class ScratchProfile {
public:
    ScratchProfile() {
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path());
    }
    ~ScratchProfile() {
        // Leave the path at a folder that no longer exists rather than at
        // the real profile.
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path() + QStringLiteral("/gone"));
    }
    ScratchProfile(const ScratchProfile &) = delete;
    ScratchProfile &operator=(const ScratchProfile &) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
};
