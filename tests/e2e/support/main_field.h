#pragma once

// The main window's controls as the driver names them, one line each: the
// value fields by class and creation order, the others by id. A new control
// of the main window changes this table only.
namespace MainField {
// The value fields: static and edit controls by creation order.
inline constexpr const char* Converter = "Static#2";
inline constexpr const char* Firmware = "Static#4";
inline constexpr const char* Serial = "Static#6";
inline constexpr const char* Output = "Static#8";
inline constexpr const char* Probe = "Static#10";
inline constexpr const char* Calibration = "Static#12";
inline constexpr const char* Voltage = "Static#20";
inline constexpr const char* Value = "Static#22";
inline constexpr const char* Ratio = "Static#24";
inline constexpr const char* Offset = "Edit#0";
inline constexpr const char* Slope = "Edit#1";
inline constexpr const char* Depth = "Edit#2";
inline constexpr const char* Min = "Edit#3";
inline constexpr const char* Max = "Edit#4";
// The controls found by id (ui/main_window_ids.h).
inline constexpr const char* PortList = "id:101";
inline constexpr const char* ProbeButton = "id:104";
inline constexpr const char* CalibrationButton = "id:105";
inline constexpr const char* DampingList = "id:106";
inline constexpr const char* WriteOffset = "id:107";
inline constexpr const char* WriteSlope = "id:108";
inline constexpr const char* WriteDepth = "id:109";
inline constexpr const char* WriteMin = "id:110";
inline constexpr const char* WriteMax = "id:111";
inline constexpr const char* ReadCheck = "id:112";
}  // namespace MainField
