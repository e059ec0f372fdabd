#pragma once

#include "core/calibration_policy.h"
#include "history/history_store.h"
#include "ui/shaded_dialog.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// File > Calibration policy...: the plant's rules per probe type (the
// interval and the acceptance limits), pH's standards, the organisation on
// the certificates with its logo, and who changed the policy last and
// when. OK checks every field (a refusal names the field and keeps
// nothing), requires a reason and keeps the change as a new row of the
// history (ChangePolicy); `changed` tells the owner that one was kept.
// Reset to defaults puts the tool's own rules into the fields. OK without a
// change leaves as Cancel does. Built from template 10.
class PolicyDialog : public ShadedDialog {
public:
    PolicyDialog(WindowObject* parentObject, HistoryStore& historyStore, bool& changed);

    // Called when the dialog initialises: the policy in force into the fields.
    void OnCreated() override;
    // Called when a button notifies: Browse..., Remove and Reset to defaults.
    void OnChildNotify(MessageRecord& rec, int childId) override;
    // Called when OK or Enter is pressed: checks the fields and the reason, keeps the change.
    void OnOk() override;

private:
    void ShowPolicy(const CalibrationPolicy& policy);
    void ShowLogo();
    // Browse...: a PNG or JPEG file, checked before it is taken.
    void BrowseLogo();
    void ResetToDefaults();
    // Each field's key and its text as typed.
    std::vector<std::pair<std::string, std::string>> TypedTexts() const;
    // Says why OK keeps nothing and puts the focus on the field to correct (0: none).
    void Refuse(const std::string& message, int item);

    HistoryStore& store;
    bool& keptChange;
    // The policy the dialog shows: the one in force, then its logo as chosen.
    CalibrationPolicy shown{DefaultPolicy()};
    // The policy in force as read; none when its row could not be read.
    std::optional<CalibrationPolicy> inForce;
};
