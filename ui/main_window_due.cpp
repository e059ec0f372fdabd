// The main window's due state of the connected transmitter: when its next
// calibration is due by the plant's interval for its probe type, told
// beside the Calibration field in words, an overdue one with the system's
// warning icon as well (so that it never rests on colour alone).
#include "ui/main_window.h"

#include "core/calibration_due.h"
#include "core/local_time.h"
#include "framework/static_text.h"
#include "history/policy_history.h"
#include "ui/main_window_ids.h"
#include "ui/shown_text.h"

#include <string>

namespace {

// The system's warning icon (IDI_WARNING), named wide.
const wchar_t* const WarningIcon = MAKEINTRESOURCEW(32515);
constexpr int DueIconSize = 16;  // of the 96-DPI design

}  // namespace

void MainWindow::ReadPolicyInForce() {
    policyInForce = PolicyOfHistory().policy;
    ShowDue();
}

void MainWindow::ShowDue() {
    if (dueField == nullptr || dueField->handle == nullptr) return;
    const TimeStamp now = LocalTimeNow();
    dueToldOn = {now.year, now.month, now.day};
    std::string text;
    bool warning = false;
    // Nothing to tell before a transmitter has shown its values.
    if (shownProbeType || shownCalibrationDate) {
        // A value whose last read failed is not the transmitter's: "unknown", never "overdue".
        const bool probeKnown = shownProbeType && !session->Stale(ConfigurationValue::ProbeType);
        const bool dateKnown = shownCalibrationDate && !session->Stale(ConfigurationValue::CalibrationDate);
        const std::optional<int> interval =
            probeKnown ? RulesOf(policyInForce, *shownProbeType).intervalDays : std::optional<int>();
        const CalibrationDue due =
            DueOf(dateKnown ? shownCalibrationDate : std::optional<std::uint32_t>(), interval, dueToldOn);
        text = DueText(due);
        warning = DueIsWarning(due);
    }
    ShowText(*dueField, text.c_str());
    ShowWindow(dueIcon->handle, warning && dueWarningIcon != nullptr ? SW_SHOWNA : SW_HIDE);
}

void MainWindow::LoadDueIcon(int dpi) {
    if (dueIcon == nullptr || dueIcon->handle == nullptr) return;
    const int size = MulDiv(DueIconSize, dpi, 96);
    const auto icon = static_cast<HICON>(LoadImageW(nullptr, WarningIcon, IMAGE_ICON, size, size, 0));
    if (icon == nullptr) return;
    SendMessageW(dueIcon->handle, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    if (dueWarningIcon != nullptr) DestroyIcon(dueWarningIcon);
    dueWarningIcon = icon;
}
