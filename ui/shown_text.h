#pragma once

#include "framework/static_text.h"

// Puts `text` into a value field unless the field shows it already. Every
// text change repaints the control at once (0.3 to 0.4 ms for a static
// under Wine, more for an edit, which also puts its caret back to the
// start), so a value read again unchanged costs nothing and moves nothing.
void ShowText(StaticText& field, const char* text);
