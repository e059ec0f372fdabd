#include "framework/progress_bar.h"

#include <commctrl.h>

#include <cstdint>

namespace {

constexpr COLORREF lightGrey = RGB(192, 192, 192);

}  // namespace

ProgressBar::ProgressBar(WindowObject* parentObject, int dialogItemId)
    : Control(parentObject, dialogItemId) {}

const char* ProgressBar::ClassName() {
    return PROGRESS_CLASSA;
}

void ProgressBar::OnCreated() {
    Control::OnCreated();
    SendMessageW(handle, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(lightGrey));
    SetRange(0, 100);
    SetStep(1);
}

void ProgressBar::SetRange(int minimum, int maximum) {
    const auto low = static_cast<std::uint32_t>(minimum) & 0xFFFF;
    const auto high = static_cast<std::uint32_t>(maximum) & 0xFFFF;
    SendMessageW(handle, PBM_SETRANGE, 0, static_cast<LPARAM>(low | high << 16));
}

void ProgressBar::SetStep(int step) {
    SendMessageW(handle, PBM_SETSTEP, static_cast<WPARAM>(step), 0);
}

void ProgressBar::SetPosition(int position) {
    SendMessageW(handle, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void ProgressBar::SetBackground(COLORREF colour) {
    SendMessageW(handle, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(colour));
}

void ProgressBar::Step() {
    SendMessageW(handle, PBM_STEPIT, 0, 0);
}
