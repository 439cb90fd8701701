#pragma once

class QWidget;

// The background the log-in, password and About windows share: a quiet gradient with the
// program's name in its upper part.
namespace Backdrop {

void install(QWidget *window);

} // namespace Backdrop
