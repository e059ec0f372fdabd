#pragma once

#include "link/serial_device.h"

// Why a port did not open, in a few words for "PORT: REASON", in the
// language in use; empty for None.
const char* OpenErrorText(SerialOpenError error);
