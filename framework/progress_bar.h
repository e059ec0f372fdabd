#pragma once

#include "framework/control.h"

// A progress bar of the common controls, set up with range 0 to 100, step 1
// and a light grey background once its native window exists.
class ProgressBar : public Control {
public:
    // Bound to the parent dialog's item `dialogItemId`.
    ProgressBar(WindowObject* parentObject, int dialogItemId);

    const char* ClassName() override;
    // Called once the native bar exists: background, range and step.
    void OnCreated() override;

    // Only the low 16 bits of each bound reach the native control.
    void SetRange(int minimum, int maximum);
    void SetStep(int step);
    void SetPosition(int position);
    void Step();
    // The colour behind the bar (PBM_SETBKCOLOR; a classic bar's, the theme draws its own).
    void SetBackground(COLORREF colour);
};
