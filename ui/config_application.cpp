#include "ui/config_application.h"

#include "resources/resource_ids.h"
#include "ui/main_window.h"

ConfigApplication::ConfigApplication(const char* applicationName)
    : Application(applicationName, DeferStartUp{}) {
    // The menu's shortcuts, from any control of the main window.
    acceleratorTable = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(MainAccelerators));
    StartUp();
}

void ConfigApplication::CreateMainWindowObject() {
    mainWindow = new MainWindow(nullptr, name);
}
