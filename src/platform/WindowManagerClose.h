#pragma once

class QWidget;

// Qt drops the window manager's close request (the title bar's X, its Alt+F4, a task bar's
// Close) to a window that an application-modal window blocks, before the window hears of it.
// Through a modal window named here it is heard: the main window under a job's progress window,
// whose close asks whether to stop the job. Under any other modal window (a message box) the
// request is dropped as before. Read from the X server's messages; elsewhere nothing changes.
namespace WindowManagerClose {

// `window`, a top-level window, hears the request while a window named by letThrough blocks
// it: its close() runs, as when nothing blocks it.
void hearWhileBlocked(QWidget *window);

// While `modal` is the modal window on top, the windows it blocks that hear through it get
// the request.
void letThrough(QWidget *modal);

} // namespace WindowManagerClose
