#pragma once

#include <string>

// Sets how the demonstration transmitter's probe moves from the tool's next
// start (the user's setting HKCU\Software\VQ8 config, "Demo probe":
// "still" for pictures that come out the same), or removes the setting
// when `motion` is empty: a live probe again.
bool SetDemoProbe(const std::string& motion);
