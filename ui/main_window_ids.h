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
    StatusBarId = 113,
    // Beside the Calibration field: the certificate of the run's last calibration.
    CertificateButtonId = 114,
    // Beside it: the warning icon of an overdue transmitter.
    DueIconId = 115,
    // The value fields, by which the tests find them; 113 to 149 stay free
    // for controls of another kind.
    ConverterFieldId = 150,
    FirmwareFieldId = 151,
    SerialFieldId = 152,
    OutputFieldId = 153,
    ProbeFieldId = 154,
    CalibrationFieldId = 155,
    OffsetEditId = 156,
    SlopeEditId = 157,
    DepthEditId = 158,
    MinEditId = 159,
    MaxEditId = 160,
    VoltageFieldId = 161,
    ValueFieldId = 162,
    RatioFieldId = 163,
    // When the transmitter's next calibration is due, beside the Calibration field.
    DueFieldId = 164,
};

// The status bar's parts: the link's state, the live values' age, the
// errors, and where the history goes.
enum StatusPart : int { StatePart = 0, LivePart = 1, ErrorsPart = 2, HistoryPart = 3 };
