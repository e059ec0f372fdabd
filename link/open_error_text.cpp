#include "link/open_error_text.h"

#include "language/translation.h"

const char* OpenErrorText(SerialOpenError error) {
    switch (error) {
    case SerialOpenError::None: return "";
    // TRANSLATORS: why a serial port did not open, after its name: "COM5: held by another program".
    case SerialOpenError::Missing: return Tr("no such device");
    case SerialOpenError::Busy: return Tr("held by another program");
    case SerialOpenError::NotATerminal: return Tr("not a terminal (a serial device is one)");
    case SerialOpenError::Refused: return Tr("cannot be opened");
    }
    return Tr("cannot be opened");
}
