#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// A fresh folder as $XDG_CONFIG_HOME while the object lives, so that a test never
// reads or writes the user's own settings file. Removed with everything in it.
class TemporarySettingsFolder {
public:
    TemporarySettingsFolder()
        : hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
          previous_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.path()));
    }
    ~TemporarySettingsFolder() {
        if (hadPrevious_) {
            qputenv("XDG_CONFIG_HOME", previous_);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    TemporarySettingsFolder(const TemporarySettingsFolder&) = delete;
    TemporarySettingsFolder& operator=(const TemporarySettingsFolder&) = delete;

    QString Path() const { return folder_.path(); }
    QString SettingsFile() const { return folder_.filePath("Durnask_CAN.ini"); }

private:
    QTemporaryDir folder_;
    bool hadPrevious_;
    QByteArray previous_;
};
