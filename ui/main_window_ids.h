#pragma once

// Control ids of the main window.
enum MainWindowControlId : int {
    PortListId = 101,
    ProbeButtonId = 104,
    CalibrationButtonId = 105,
    DampingListId = 106,
    WriteOffsetId = 107,
    WriteSlopeId = 108,
    WriteDepthId = 109,
    WriteMinId = 110,
    WriteMaxId = 111,
    ReadCheckId = 112,
};
