#include "framework/dialog.h"

#include "framework/application.h"
#include "framework/resource_name.h"
#include "framework/wide_text.h"
#include "framework/dialog_text_size.h"
#include "framework/focus_cues.h"
#include "framework/unbound_item_accessibility.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>


Dialog::Dialog(WindowObject* parentObject, std::uint16_t templateId)
    : WindowObject(parentObject),
      templateName(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(templateId))) {}

Dialog::Dialog(WindowObject* parentObject, const char* name) : WindowObject(parentObject) {
    if (IsResourceNumber(name)) {
        templateName = name;
        return;
    }
    const std::size_t size = std::strlen(name) + 1;
    char* const copy = new char[size];
    std::memcpy(copy, name, size);
    templateName = copy;
}

Dialog::~Dialog() {
    // The last messages of a modeless dialog still need Dialog's default
    // processing; after a modal run the window is gone and this does nothing.
    DestroyNativeWindow();
    if (!IsResourceNumber(templateName)) delete[] templateName;
}

void Dialog::DefaultProcessing(MessageRecord& rec) {
    rec.result = 0;
}

void Dialog::HandleMessage(MessageRecord& rec) {
    if (rec.message == WM_INITDIALOG) {
        OnWmInitDialog(rec);
        return;
    }
    if (IsUiStateMessage(rec.message)) {
        OnUiState(rec);
        return;
    }
    WindowObject::HandleMessage(rec);
}

void Dialog::OnUiState(MessageRecord& rec) {
    WPARAM kept = rec.wParam;
    const bool anything = KeepFocusShown(kept);
    if (anything && kept == rec.wParam) {
        DefaultProcessing(rec);
        return;
    }
    // The dialog manager takes the message as it came: this one is answered
    // here, and what is left of it goes to the dialog again (a request that
    // KeepFocusShown leaves as it is).
    rec.result = 1;
    if (anything) SendMessageW(handle, rec.message, kept, rec.lParam);
}

void Dialog::OnChildNotify(MessageRecord& rec, int childId) {
    switch (childId) {
    case IDOK: OnOk(); break;
    case IDCANCEL: OnCancel(); break;
    default: WindowObject::OnChildNotify(rec, childId); break;
    }
}

bool Dialog::Create() {
    EnableKeyboardHandling();
    // Without its entry the dialog could never be reached, nor ended.
    if (instanceProc == nullptr) return false;
    const std::vector<std::uint8_t> sized = SizedTemplate();
    const WideResourceName reference(templateName);
    handle = sized.empty() ? CreateDialogParamW(GetModuleHandleW(nullptr), reference.pointer, ParentHandle(), DialogProcedure(), 0)
                           : CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                                        reinterpret_cast<LPCDLGTEMPLATEW>(sized.data()),
                                                        ParentHandle(), DialogProcedure(), 0);
    return handle != nullptr;
}

void Dialog::OnWmClose(MessageRecord&) {
    OnCancel();
}

void Dialog::OnWmQueryEndSession(MessageRecord& rec) {
    const bool isMainWindow = theApplication != nullptr && theApplication->mainWindow == this;
    const bool allowed = isMainWindow ? theApplication->QueryClose() : QueryClose();
    // A dialog procedure that answers 0 leaves the message to the default
    // handling, which lets the session end; 1 with the message result 0
    // refuses it.
    rec.result = allowed ? 0 : 1;
}

void Dialog::OnWmInitDialog(MessageRecord& rec) {
    handle = rec.window;
    OnCreated();
    // The template's items that no child object binds answer screen readers too.
    DescribeUnboundItems(handle, itemDescriptions);
}

void Dialog::DescribeItem(int itemId, AccessibleDescription description) {
    itemDescriptions.emplace_back(itemId, std::move(description));
}

void Dialog::OnOk() {
    if (!isModal) {
        RequestClose();
        return;
    }
    if (!QueryClose()) return;
    TransferChildren(ControlsToBuffer);
    EndModal(IDOK);
}

void Dialog::OnCancel() {
    if (!isModal) {
        RequestClose();
        return;
    }
    EndModal(IDCANCEL);
}

INT_PTR Dialog::Execute() {
    isModal = true;
    if (instanceProc == nullptr) return -1;
    const std::vector<std::uint8_t> sized = SizedTemplate();
    if (sized.empty()) {
        const WideResourceName reference(templateName);
        return DialogBoxParamW(GetModuleHandleW(nullptr), reference.pointer, ParentHandle(), DialogProcedure(), 0);
    }
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(sized.data()),
                                   ParentHandle(), DialogProcedure(), 0);
}

int Dialog::LayoutDpiAt(int dpi) const {
    if (templatePoints <= 0 || points <= templatePoints) return dpi;
    return MulDiv(dpi, points, templatePoints);
}

std::vector<std::uint8_t> Dialog::SizedTemplate() {
    TextSizedTemplate sized = TemplateForTextSize(GetModuleHandleA(nullptr), templateName, ParentHandle());
    templatePoints = sized.templatePoints;
    points = sized.points;
    return std::move(sized.bytes);
}

void Dialog::EndModal(INT_PTR result) {
    EndDialog(handle, result);
}

HWND Dialog::ParentHandle() const {
    return parent != nullptr ? parent->handle : nullptr;
}

DLGPROC Dialog::DialogProcedure() const {
    // The entry answers like a window procedure; a dialog procedure has the
    // same arguments and a result of the same size.
    return reinterpret_cast<DLGPROC>(reinterpret_cast<void (*)()>(instanceProc));
}
