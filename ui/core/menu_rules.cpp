#include "ui/core/menu_rules.h"

#include "resources/resource_ids.h"

namespace {

enum class Need { Device, CalibrationRecords, DeviceOrRecording, WritableHistory, Demonstration };

struct Rule {
    int command;
    Need need;
};

// A new item that needs a device or some data gets its row here.
constexpr Rule Rules[] = {
    {SaveConfigurationCommand, Need::Device},
    {LoadConfigurationCommand, Need::Device},
    {SaveCalibrationRecordsCommand, Need::CalibrationRecords},
    {CertificateCommand, Need::CalibrationRecords},
    // A running recording can always be stopped.
    {RecordLiveValuesCommand, Need::DeviceOrRecording},
    // A change of the policy is a new row of the history: it needs no device.
    {CalibrationPolicyCommand, Need::WritableHistory},
    // The demonstration transmitter's probe and line, while it is the port.
    {DemoProbe401Command, Need::Demonstration},
    {DemoProbe700Command, Need::Demonstration},
    {DemoProbe1001Command, Need::Demonstration},
    {DemoProbeAirCommand, Need::Demonstration},
    {DemoNormalLineCommand, Need::Demonstration},
    {DemoNoAnswerCommand, Need::Demonstration},
    {DemoDamagedAnswerCommand, Need::Demonstration},
    {DemoConverterPulledOutCommand, Need::Demonstration},
};

bool Holds(Need need, const MenuState& state) {
    switch (need) {
    case Need::Device: return state.deviceConnected;
    case Need::CalibrationRecords: return state.calibrationRecordsKept;
    case Need::DeviceOrRecording: return state.deviceConnected || state.recordingLiveValues;
    case Need::WritableHistory: return state.historyWritable;
    case Need::Demonstration: return state.demonstrationChosen;
    }
    return false;
}

}  // namespace

int RuledMenuCommandCount() {
    return static_cast<int>(sizeof Rules / sizeof Rules[0]);
}

int RuledMenuCommand(int index) {
    // The index is not checked: it must lie from 0 to RuledMenuCommandCount() - 1.
    return Rules[index].command;
}

bool MenuCommandEnabled(int command, const MenuState& state) {
    for (const Rule& rule : Rules) {
        // The first matching row decides, so a second row for the same command would have no
        // effect.
        if (rule.command == command) return Holds(rule.need, state);
    }
    return true;
}
