#pragma once

// Resource numbers of vq8config.exe, shared by the resource script and the code.
#define ProgramIcon 1
#define ProbeDialogTemplate 3
#define CalibrationDialogTemplate 4
