#pragma once

#include "ui/shaded_dialog.h"
#include "ui/user_settings.h"

#include <string>

// Where the history goes, as the history database dialog shows and takes it.
struct HistoryChoice {
    HistoryPlace place{HistoryPlace::File};
    std::string file;      // UTF-8; in use in both places: events go there first
    std::string server;    // the connection string as typed
    std::string password;  // the server's
};

// File > History database...: the file on this PC, or a team server as well
// (an ODBC connection string and a password), with a test of the
// connection. OK refuses a connection string that cannot be read, and a
// missing file or server, with a message: nothing is changed then. Built
// from template 8.
class HistoryDialog : public ShadedDialog {
public:
    HistoryDialog(WindowObject* parentObject, HistoryChoice& choice);
    ~HistoryDialog() override;

    // Called when the dialog initialises: shows the choice in the fields.
    void OnCreated() override;
    // Called when a control notifies: the radio buttons, Browse... and Test connection.
    void OnChildNotify(MessageRecord& rec, int childId) override;
    // Called when OK or Enter is pressed: checks the fields and keeps the choice.
    void OnOk() override;

private:
    void ChoosePlace(HistoryPlace place);
    // Browse...: the Save As choice of a file, an existing one added to.
    void Browse();
    // Test connection: connects on this thread (at most the login time-out) and says how it went.
    void TestConnection();
    std::string FieldText(int item) const;
    void SetFieldText(int item, const std::string& text);

    HistoryChoice& chosen;
};
