#pragma once

#include "framework/accessible_description.h"
#include "framework/window_object.h"

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

// A dialog box built by the native dialog manager from a template in the
// program's resources, as a Unicode dialog (DialogBoxParamW). The object binds its child objects to the template's
// controls of the same ids when the dialog initialises, and turns OK (id 1)
// and Cancel (id 2) into OnOk and OnCancel.
class Dialog : public WindowObject {
public:
    // The template by its resource number.
    Dialog(WindowObject* parentObject, std::uint16_t templateId);
    // The template by its resource name, which is copied; a value whose high
    // 16 bits are zero (MAKEINTRESOURCE) is taken as a number instead.
    Dialog(WindowObject* parentObject, const char* name);
    ~Dialog() override;

    // Called for every message that no handler consumes: answers 0 so that
    // the native dialog manager does its default processing.
    void DefaultProcessing(MessageRecord& rec) override;
    void HandleMessage(MessageRecord& rec) override;
    // Called when a child control notifies: OK and Cancel end the dialog.
    void OnChildNotify(MessageRecord& rec, int childId) override;
    // Modeless creation; true when the native dialog exists.
    bool Create() override;
    // Called when the close box is pressed: the dialog is cancelled.
    void OnWmClose(MessageRecord& rec) override;
    // Called when the session is about to end: answers for a dialog procedure.
    void OnWmQueryEndSession(MessageRecord& rec) override;

    // Called when the native dialog initialises: binds the dialog items.
    virtual void OnWmInitDialog(MessageRecord& rec);
    // Called when the dialog's UI state is to change: the focus rectangle
    // is never hidden (framework/focus_cues.h).
    virtual void OnUiState(MessageRecord& rec);
    // Called when OK is chosen (id 1, or the Enter key).
    virtual void OnOk();
    // Called when Cancel is chosen (id 2) or the dialog is closed.
    virtual void OnCancel();

    // Runs the dialog modally: 1 after OK, 2 after Cancel, -1 when the
    // native dialog cannot be built.
    INT_PTR Execute();
    // Ends the modal run; Execute then returns `result`.
    void EndModal(INT_PTR result);

    bool IsModal() const { return isModal; }
    // What screen readers announce for the template's item `itemId` that no
    // child object binds (framework/unbound_item_accessibility.h); before Create.
    void DescribeItem(int itemId, AccessibleDescription description);
    // The template reference as the native calls take it.
    const char* TemplateName() const { return templateName; }
    // The layout DPI of the dialog at `dpi`: its font (and so its dialog
    // units) grown with the text in that proportion (framework/dialog_text_size.h).
    int LayoutDpiAt(int dpi) const;

private:
    // The arguments shared by the modal and the modeless creation.
    HWND ParentHandle() const;
    DLGPROC DialogProcedure() const;
    // The template with its font for the text size; remembers its points.
    std::vector<std::uint8_t> SizedTemplate();

    const char* templateName{};
    bool isModal{};
    int templatePoints{};
    int points{};
    std::vector<std::pair<int, AccessibleDescription>> itemDescriptions;
};
