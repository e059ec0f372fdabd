#pragma once

#include "framework/application.h"

// The tool's application: its main window is a MainWindow.
class ConfigApplication : public Application {
public:
    explicit ConfigApplication(const char* applicationName);

    void CreateMainWindowObject() override;
};
