// The main window's demonstration transmitter: the Demo menu's commands,
// its radio items checked as the demo stands, and the menu offered to a
// dialog, which holds the main window's menu out of reach while it is open.
#include "ui/main_window.h"

#include "link/transmitter_link.h"
#include "resources/resource_ids.h"

namespace {

struct DemoBufferCommand {
    int command;
    DemoBuffer buffer;
};
constexpr DemoBufferCommand BufferCommands[] = {{DemoProbe401Command, DemoBuffer::Ph401},
                                                {DemoProbe700Command, DemoBuffer::Ph700},
                                                {DemoProbe1001Command, DemoBuffer::Ph1001},
                                                {DemoProbeAirCommand, DemoBuffer::Air}};

struct DemoFaultCommand {
    int command;
    DemoFault fault;
};
constexpr DemoFaultCommand FaultCommands[] = {{DemoNormalLineCommand, DemoFault::None},
                                              {DemoNoAnswerCommand, DemoFault::NoAnswer},
                                              {DemoDamagedAnswerCommand, DemoFault::DamagedAnswer},
                                              {DemoConverterPulledOutCommand, DemoFault::ConverterPulledOut}};

// The popup of `menu` that holds `command` at its top, or null.
HMENU PopupWith(HMENU menu, UINT command) {
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        const HMENU popup = GetSubMenu(menu, index);
        if (popup != nullptr && GetMenuState(popup, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) return popup;
    }
    return nullptr;
}

}  // namespace

bool MainWindow::IsDemoCommand(int command) {
    for (const DemoBufferCommand& entry : BufferCommands) {
        if (entry.command == command) return true;
    }
    for (const DemoFaultCommand& entry : FaultCommands) {
        if (entry.command == command) return true;
    }
    return false;
}

void MainWindow::DemoCommand(int command) {
    for (const DemoBufferCommand& entry : BufferCommands) {
        if (entry.command == command) demo.PutProbeInto(entry.buffer);
    }
    for (const DemoFaultCommand& entry : FaultCommands) {
        if (entry.command != command) continue;
        const bool wasOut = demo.Fault() == DemoFault::ConverterPulledOut;
        demo.SetFault(entry.fault);
        // As Windows tells of a converter pulled out or plugged in: at once,
        // whether or not a request is on its way.
        if (entry.fault == DemoFault::ConverterPulledOut && session->Link().IsOpen()) session->DropUnlistedPort();
        if (wasOut && entry.fault != DemoFault::ConverterPulledOut && session->Lost()) {
            PostMessageA(handle, TakeUpMessage, 0, 0);
        }
    }
    UpdateMenu();
}

void MainWindow::CheckDemoItems(HMENU menu) const {
    const DemoBuffer in = demo.ProbeIn();
    for (const DemoBufferCommand& entry : BufferCommands) {
        if (entry.buffer != in) continue;
        CheckMenuRadioItem(menu, DemoProbe401Command, DemoProbeAirCommand, static_cast<UINT>(entry.command), MF_BYCOMMAND);
    }
    const DemoFault fault = demo.Fault();
    for (const DemoFaultCommand& entry : FaultCommands) {
        if (entry.fault != fault) continue;
        CheckMenuRadioItem(menu, DemoNormalLineCommand, DemoConverterPulledOutCommand, static_cast<UINT>(entry.command),
                           MF_BYCOMMAND);
    }
}

HMENU MainWindow::DemoMenu() {
    if (!CurrentMenuState().demonstrationChosen) return nullptr;
    UpdateMenu();
    return PopupWith(GetMenu(handle), DemoNormalLineCommand);
}

void MainWindow::RunDemoCommand(int command) {
    if (!IsDemoCommand(command) || !MenuCommandEnabled(command, CurrentMenuState())) return;
    DemoCommand(command);
}
