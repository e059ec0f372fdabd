#pragma once

// Real key events through the X server, as a technician's keyboard makes
// them: xdotool (XTEST) on the display of the test's slot, to the window
// that has the X input focus (Wine gives it to the window it activates).
#include <string>
#include <vector>

// Presses each chord in turn ("Tab", "alt+o", "shift+F10", "Return");
// false when xdotool is missing or fails.
bool PressKeys(const std::vector<std::string>& chords);
// Types `text` character by character.
bool TypeText(const std::string& text);
