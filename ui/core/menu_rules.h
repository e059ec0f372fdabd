#pragma once

// When the main window's menu commands can be chosen: one table for the
// greying of the items and for the commands' own check.
struct MenuState {
    bool deviceConnected{};       // a compatible device answered on the open port
    bool calibrationRecordsKept{};
    bool recordingLiveValues{};
    bool historyWritable{};       // the history file is open for writing
    // The port chosen last is the demonstration transmitter's, whatever its
    // line does now (silent, or its converter pulled out).
    bool demonstrationChosen{};
};

// Whether `command` (a menu command of resources/resource_ids.h) can be
// chosen in `state`; a command without a rule always can.
bool MenuCommandEnabled(int command, const MenuState& state);

// The commands that have a rule, to grey their items one by one.
int RuledMenuCommandCount();
int RuledMenuCommand(int index);
