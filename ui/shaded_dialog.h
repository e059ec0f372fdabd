#pragma once

#include "framework/dialog.h"

#include <cstdint>

// A dialog drawn in the main window's palette (the light grey, or the
// system's colours: ui/window_palette.h), which Escape closes as Cancel.
class ShadedDialog : public Dialog {
public:
    ShadedDialog(WindowObject* parentObject, std::uint16_t templateId);

    // What a dialog shows in place of a value the device did not give.
    static constexpr const char* CommunicationError = "Communication error";

    // Called for every message: the dialog's, the statics' and the buttons'
    // backgrounds are the palette's surface, which follows the system's colours.
    void HandleMessage(MessageRecord& rec) override;
    // Called for a command without a sending control: Escape's cancel ends the dialog.
    void OnCommand(MessageRecord& rec, int id) override;
};
