#pragma once

#include <vector>

class Window;
class WindowObject;

// The names that screen readers announce for the controls of the tool's
// windows where the window text cannot carry them: a field by its label, a
// "..." button by what it opens, a Write button by what it writes
// (framework/accessible_description.h). Each name is a whole English
// literal here, in one table per window, and nowhere else.
struct ControlName {
    enum class Kind {
        Control,  // a control named so
        Value,    // a field whose text is its value (read only)
        Chart,    // a chart of the tool's own class
    };
    int id;
    const char* name;
    Kind kind;
};

extern const std::vector<ControlName> MainWindowNames;
extern const std::vector<ControlName> ProbeDialogNames;
extern const std::vector<ControlName> CalibrationDialogNames;
extern const std::vector<ControlName> HistoryWindowNames;
extern const std::vector<ControlName> TrendWindowNames;
extern const std::vector<ControlName> HistoryDialogNames;
extern const std::vector<ControlName> DifferencesDialogNames;
extern const std::vector<ControlName> CertificateDialogNames;
// The calibration policy dialog's fields by the names its messages use.
std::vector<ControlName> PolicyDialogNames();
// What each part of the main window's status bar is, first to last (a
// part's name is its text).
extern const std::vector<const char*> StatusPartDescriptions;

// Gives the children of `window` that the table names their names: a
// child object with the row's id, else a dialog's item of that id.
void NameControls(WindowObject& window, const std::vector<ControlName>& names);

// Describes the main window's status bar: its parts by StatusPartDescriptions.
void DescribeStatusParts(Window& bar);
