#include "history/event_id.h"

#include <windows.h>
#include <bcrypt.h>

bool SystemRandomBytes(unsigned char* bytes, std::size_t size) {
    return BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}
