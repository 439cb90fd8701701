#pragma once

#include <QString>

// The command bar's sounds, compiled into the cards library and played from there.
namespace CardSounds {

// A press on a command ("NIMClick.wav").
[[nodiscard]] QString click();
// The pointer comes onto a command ("NIMOver.wav").
[[nodiscard]] QString over();

} // namespace CardSounds
