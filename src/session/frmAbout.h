#pragma once

#include <QStringList>
#include <QWidget>

// The About window: the version, and a button that starts the desktop's system-information
// tool.
class frmAbout : public QWidget
{
    Q_OBJECT
public:
    frmAbout();

    // Starts the first system-information tool found on the PATH (the desktop's own "About"
    // page counts; a process monitor does not); says so when none is.
    void StartSysInfo();
};
