#pragma once

#include "framework/static_text.h"

#include <windows.h>

#include <cstdint>

// A text entry field. With a textLimit it takes at most textLimit - 1
// typed characters. The commands 0xFF00 to 0xFF05 sent to its own window
// run the editing operations.
class EditField : public StaticText {
public:
    EditField(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
              int controlId, std::int32_t limit, bool multiLine);
    // The field with this id in the parent dialog's template; built as a
    // StaticText dialog item.
    EditField(WindowObject* parentObject, int dialogItemId, std::int32_t limit);

    // Called for a command without a sending control: the editing commands.
    void OnCommand(MessageRecord& rec, int commandId) override;
    const char* ClassName() override;
    // Called once the native field exists: sets the input limit.
    void OnCreated() override;

    virtual void CutToClipboard();
    virtual void CopyToClipboard();
    virtual void PasteFromClipboard();
    // Removes the selected text.
    virtual void DeleteSelection();
    // Empties the whole text.
    virtual void ClearAll();
    virtual void UndoLastEdit();

    // The command ids of the editing operations, in slot order.
    static constexpr int CutCommand = 0xFF00;
    static constexpr int CopyCommand = 0xFF01;
    static constexpr int PasteCommand = 0xFF02;
    static constexpr int DeleteCommand = 0xFF03;
    static constexpr int ClearCommand = 0xFF04;
    static constexpr int UndoCommand = 0xFF05;

    static constexpr std::uint32_t SingleLineStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL;
    static constexpr std::uint32_t MultiLineStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_GROUP | WS_TABSTOP | ES_WANTRETURN | ES_MULTILINE;
    static constexpr std::uint32_t DefaultExStyle = WS_EX_CLIENTEDGE;
};
