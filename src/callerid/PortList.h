#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;

// The port lists of the modem windows: the machine's serial ports, and any device path the
// user types (a modem the system does not report, a pseudo-terminal).
namespace PortList {

// Makes the combo an editable list of the given ports, nothing chosen. A long path (a
// /dev/serial/by-id name) shows whole in the combo's tool tip and in its list, which opens as
// wide as its longest name. `chosen` hears each port
// picked from the list and each path typed and confirmed with Enter (or keypad Enter), or left
// with Tab or a click elsewhere.
void setUp(QComboBox *combo, const QStringList &ports,
           const std::function<void(const QString &device)> &chosen);

// The short line a modem window shows for a typed path that names no device; empty when the
// device is there.
[[nodiscard]] QString missing(const QString &device);

// Says a window's line about a port (missing()'s) whole: wrapped within the line's width, a
// long path broken after its "/", "-" and "_", the line and its window taller by the lines it
// takes.
void say(QLabel *line, const QString &text);

// Shows the stored port: its entry when listed, otherwise its path typed in.
void show(QComboBox *combo, const QString &device);

} // namespace PortList
