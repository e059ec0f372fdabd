#pragma once

// The main window's controls as the driver names them, one line each, by
// their ids (ui/main_window_ids.h). A new control of the main window
// changes this table only.
namespace MainField {
// The value fields.
inline constexpr const char* Converter = "id:150";
inline constexpr const char* Firmware = "id:151";
inline constexpr const char* Serial = "id:152";
inline constexpr const char* Output = "id:153";
inline constexpr const char* Probe = "id:154";
inline constexpr const char* Calibration = "id:155";
inline constexpr const char* Offset = "id:156";
inline constexpr const char* Slope = "id:157";
inline constexpr const char* Depth = "id:158";
inline constexpr const char* Min = "id:159";
inline constexpr const char* Max = "id:160";
inline constexpr const char* Voltage = "id:161";
inline constexpr const char* Value = "id:162";
inline constexpr const char* Ratio = "id:163";
// Beside the Calibration field: when the next calibration is due, and the warning icon of an overdue one.
inline constexpr const char* Due = "id:164";
inline constexpr const char* DueIcon = "id:115";
// The port list, the buttons and the check box.
inline constexpr const char* PortList = "id:101";
inline constexpr const char* ProbeButton = "id:104";
inline constexpr const char* CalibrationButton = "id:105";
inline constexpr const char* CertificateButton = "id:114";
inline constexpr const char* DampingList = "id:106";
inline constexpr const char* WriteOffset = "id:107";
inline constexpr const char* WriteSlope = "id:108";
inline constexpr const char* WriteDepth = "id:109";
inline constexpr const char* WriteMin = "id:110";
inline constexpr const char* WriteMax = "id:111";
inline constexpr const char* ReadCheck = "id:112";
// The status bar: the state, the live values' age, the errors, the history (parts 0 to 3).
inline constexpr const char* StatusBar = "id:113";
// The client area above the status bar in the 96-DPI design (MainWindow::DesignClient).
inline constexpr int DesignClientWidth = 590;
inline constexpr int DesignClientHeight = 387;
}  // namespace MainField
