#pragma once

// The calibration dialog's items as the driver names them (their ids are in
// resources/resource_ids.h), and what a point takes.
#include <cstddef>

namespace CalibrationItem {
inline constexpr const char* ProbeName = "id:101";
inline constexpr const char* LiveVoltage = "id:102";
inline constexpr const char* SinglePoint = "id:103";
inline constexpr const char* Normal1 = "id:104";
inline constexpr const char* Value1 = "id:105";
inline constexpr const char* Voltage1 = "id:106";
inline constexpr const char* Point1 = "id:107";
inline constexpr const char* Normal2 = "id:108";
inline constexpr const char* Value2 = "id:109";
inline constexpr const char* Voltage2 = "id:110";
inline constexpr const char* Point2 = "id:111";
inline constexpr const char* Progress = "id:112";
inline constexpr const char* Figures1 = "id:113";
inline constexpr const char* Hint1 = "id:114";
inline constexpr const char* Figures2 = "id:115";
inline constexpr const char* Hint2 = "id:116";
inline constexpr const char* Result = "id:117";
inline constexpr const char* Quality = "id:118";
inline constexpr const char* Spacing = "id:119";
inline constexpr const char* Trend = "id:120";
inline constexpr const char* Verdict = "id:121";
}  // namespace CalibrationItem

// The voltage readings a calibration point takes, one each 300 ms.
inline constexpr std::size_t SamplesPerPoint = 66;
