#include "ui/config_application.h"

#include "ui/main_window.h"

ConfigApplication::ConfigApplication(const char* applicationName)
    : Application(applicationName, DeferStartUp{}) {
    StartUp();
}

void ConfigApplication::CreateMainWindowObject() {
    mainWindow = new MainWindow(nullptr, name);
}
