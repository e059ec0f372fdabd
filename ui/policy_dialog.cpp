/*
 * Edits the calibration policy kept in the history store. OnCreated reads the policy in force into
 * `shown` and fills the controls from it. Typed texts then stay in the controls until OK, while a
 * chosen or removed logo goes straight into `shown`. OnOk joins the two through ReadPolicyForm,
 * asks for a reason and passes the result to ChangePolicy. A refusal on the way leaves the dialog
 * open with the typed texts in place.
 */
#include "ui/policy_dialog.h"

#include "core/formatted_text.h"
#include "language/translation.h"
#include "core/logo_image.h"
#include "history/history_location.h"
#include "history/policy_history.h"
#include "resources/resource_ids.h"
#include "ui/accessible_names.h"
#include "ui/core/policy_form.h"
#include "ui/dialog_item_text.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "ui/wide_text.h"

#include <optional>

namespace {

constexpr const char* Caption = "Calibration policy";
constexpr const char* LogoKey = "organisation.logo";

}  // namespace

PolicyDialog::PolicyDialog(WindowObject* parentObject, HistoryStore& historyStore, bool& changed)
    : ShadedDialog(parentObject, PolicyDialogTemplate), store(historyStore), keptChange(changed) {
    // Clears the owner's variable at once, so a cancelled dialog leaves it false whatever it held
    // before.
    keptChange = false;
}

void PolicyDialog::OnCreated() {
    ShadedDialog::OnCreated();
    const CurrentPolicyReading reading = CurrentPolicy(store);
    shown = reading.inForce.policy;
    // Left empty when the policy could not be read: OnOk then has nothing to compare with, and
    // even an unedited form goes on to the reason and a new row.
    inForce = reading.problem.empty() ? std::optional<CalibrationPolicy>(shown) : std::nullopt;
    NameControls(*this, PolicyDialogNames());
    ShowPolicy(shown);
    SetDialogItemText(handle, PolicyLastChangeItem,
                      reading.problem.empty()
                          ? LastChangeText(reading.inForce)
                          // TRANSLATORS: %s says why the policy's newest row cannot be read.
                          : Formatted(Tr("The policy in force cannot be read (%s): the tool's defaults apply until it "
                                         "is changed."),
                                          reading.problem.c_str()));
}

void PolicyDialog::OnChildNotify(MessageRecord& rec, int childId) {
    // The high word carries the notification code; notifications other than a click, such as those
    // of the edit fields, go to the base class.
    if (HighWord(rec.wParam) == BN_CLICKED) {
        switch (childId) {
        case PolicyBrowseItem: BrowseLogo(); return;
        case PolicyRemoveLogoItem:
            // Changes only the copy in `shown`; the store learns of it when OK is pressed, and
            // Cancel drops it.
            SetPolicyValue(shown, LogoKey, "none");
            ShowLogo();
            return;
        case PolicyResetItem: ResetToDefaults(); return;
        default: break;
        }
    }
    ShadedDialog::OnChildNotify(rec, childId);
}

void PolicyDialog::ShowPolicy(const CalibrationPolicy& policy) {
    for (const PolicyField& field : PolicyFields()) {
        SetDialogItemText(handle, field.item, PolicyFieldText(policy, field.key));
    }
    // Takes the logo from `shown` and not from the parameter, so a caller must pass `shown` itself
    // for the logo and the other fields to agree.
    ShowLogo();
}

void PolicyDialog::ShowLogo() {
    SetDialogItemText(handle, PolicyLogoItem, PolicyValueText(shown, LogoKey));
    EnableWindow(GetDlgItem(handle, PolicyRemoveLogoItem), shown.organisation.logo.empty() ? FALSE : TRUE);
}

void PolicyDialog::BrowseLogo() {
    // TRANSLATORS: the Open dialog's title when a logo is chosen.
    FileChoice choice{Tr("Logo"),
                      FileFilter({{Tr("Pictures (*.png, *.jpg)"), "*.png;*.jpg;*.jpeg"}, {Tr("All files (*.*)"), "*.*"}}),
                      nullptr, ""};
    const std::optional<ChosenFile> file = AskOpenPath(handle, choice);
    if (!file) return;
    // One byte beyond the largest logo: a larger file is refused as such.
    const FileContent content = ReadSmallFile(file->path, MaxLogoSize + 1);
    // Stays empty as long as the file is acceptable; a failed read, the logo check and
    // SetPolicyValue can each fill it, and all three end in the one message below.
    std::optional<std::string> problem;
    if (!content.opened) {
        problem = Formatted(Tr("the file could not be read: %s"), content.error.c_str());
    } else if (content.tooLarge) {
        // A text one byte over the limit takes the place of the file's content, so that the
        // wording of the refusal comes from LogoProblem here too.
        problem = LogoProblem(std::string(MaxLogoSize + 1, '\0'));
    } else {
        problem = LogoProblem(content.text);
    }
    if (!problem) {
        // The value is offered only after the checks above, and a refusal by SetPolicyValue itself
        // is reported in the same way.
        if (const std::optional<PolicyValueProblem> refused = SetPolicyValue(shown, LogoKey, content.text)) {
            problem = refused->reason;
        }
    }
    if (problem) {
        WideMessageBox(handle,
                       // TRANSLATORS: the file chosen and why it is no logo.
                       Formatted(Tr("Logo: %s: %s. The logo stays as it was."), file->name.c_str(), problem->c_str()),
                       Tr(Caption), MB_ICONWARNING | MB_OK);
        return;
    }
    ShowLogo();
}

void PolicyDialog::ResetToDefaults() {
    // Only the controls change: `shown` keeps its values and the logo chosen so far, and nothing
    // reaches the store before OK.
    for (const auto& [item, text] : ResetFieldTexts()) SetDialogItemText(handle, item, text);
}

std::vector<std::pair<std::string, std::string>> PolicyDialog::TypedTexts() const {
    std::vector<std::pair<std::string, std::string>> texts;
    // Walks the same table as ShowPolicy, so each text goes back under the key it was shown for.
    for (const PolicyField& field : PolicyFields()) texts.emplace_back(field.key, DialogItemText(handle, field.item));
    return texts;
}

void PolicyDialog::Refuse(const std::string& message, int item) {
    // TRANSLATORS: a refusal of the policy dialog (its field named), then that nothing was kept.
    WideMessageBox(handle, Formatted(Tr("%s\n\nNothing was changed."), message.c_str()), Tr(Caption),
                   MB_ICONWARNING | MB_OK);
    // A failure that belongs to no field, such as one of the store, comes with 0 and leaves the
    // focus alone.
    if (item == 0) return;
    const HWND field = GetDlgItem(handle, item);
    SetFocus(field);
    // Start 0 and end -1 select the whole text, so that typing replaces the refused entry.
    SendMessageW(field, EM_SETSEL, 0, -1);
}

void PolicyDialog::OnOk() {
    // `shown` goes in beside the typed texts because the logo's content is held there and not in a
    // control.
    const PolicyFormReading reading = ReadPolicyForm(shown, TypedTexts());
    if (!reading.policy) return Refuse(reading.problem, reading.item);
    // Nothing changed: OK leaves as Cancel does, and no reason is asked for.
    if (inForce && *reading.policy == *inForce) return ShadedDialog::OnCancel();
    const std::string reason = DialogItemText(handle, PolicyReasonItem);
    if (const std::optional<std::string> problem = ReasonProblem(reason)) return Refuse(*problem, PolicyReasonItem);
    const HistoryResult kept = ChangePolicy(store, *reading.policy, reason, EventPlaceNow(""));
    // The dialog stays open and `keptChange` stays false, so the user can press OK again without
    // retyping.
    if (!kept.ok) return Refuse(Formatted(Tr("The change could not be kept: %s."), kept.problem.c_str()), 0);
    keptChange = true;
    ShadedDialog::OnOk();
}
