#include "link/open_error_text.h"

const char* OpenErrorText(SerialOpenError error) {
    switch (error) {
    case SerialOpenError::None: return "";
    case SerialOpenError::Missing: return "no such device";
    case SerialOpenError::Busy: return "held by another program";
    case SerialOpenError::NotATerminal: return "not a terminal (a serial device is one)";
    case SerialOpenError::Refused: return "cannot be opened";
    }
    return "cannot be opened";
}
