// The program body: one application in static storage, its message loop,
// and its destructor without releasing the storage.
#include "language/language_start.h"
#include "ui/config_application.h"

#include <windows.h>

#include <new>

namespace {

alignas(ConfigApplication) unsigned char applicationStorage[sizeof(ConfigApplication)];

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    StartLanguage();
    auto* application = new (applicationStorage) ConfigApplication("VQ8 config");
    application->Run();
    application->~ConfigApplication();
    return 0;
}
