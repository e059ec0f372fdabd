#pragma once

#include "core/configuration_difference.h"
#include "ui/shaded_dialog.h"

#include <string>
#include <vector>

class CheckBox;

// Shows the values in which the transmitter and a configuration file
// differ, one row each with a check box, checked at first, and a note at
// the top. "Write" ends it with IDOK and `chosen` telling which rows were
// checked; "Cancel" or Escape with IDCANCEL. Built from template 7.
class DifferencesDialog : public ShadedDialog {
public:
    DifferencesDialog(WindowObject* parentObject, const std::vector<ValueDifference>& differences, std::string note,
                      std::vector<bool>& chosen);

    // Called when the dialog initialises: fills the rows and hides the rest.
    void OnCreated() override;
    // Called when "Write" or Enter is pressed: takes the check boxes.
    void OnOk() override;

    // The rows' distance in the template, in dialog units.
    static constexpr int RowPitch = 13;

private:
    // Moves the buttons up over the hidden rows and shortens the dialog.
    void CloseUpUnusedRows();

    const std::vector<ValueDifference>& rows;
    std::string noteText;
    std::vector<bool>& chosenRows;
    std::vector<CheckBox*> checks;
};
