#pragma once

#include "core/configuration_file.h"
#include "core/live_values.h"
#include "session/session_values.h"

#include <string>

// What a front end shows of its TransmitterSession: the session calls these
// as things change, at the moment the front end shows them (a value read in
// a batch while the next request's answer is on the line). Each does nothing
// unless the front end shows it; vq8ctl shows none of them.
class SessionView {
public:
    // Connected or not: the menu's greying.
    virtual void ConnectionChanged() {}
    // The status texts (TransmitterSession::Texts) changed; `ages` on the
    // once-a-second tick, when the ages move on too.
    virtual void StatusChanged(bool /*ages*/) {}
    // The status texts belong on the screen now: blocking work follows.
    virtual void PaintStatus() {}
    // The value's field shows its member of `device`: read, confirmed, or put back.
    virtual void ShowValue(ConfigurationValue /*value*/, const DeviceConfiguration& /*device*/) {}
    // The value's field shows nothing: no value of it is known.
    virtual void ClearValue(ConfigurationValue /*value*/) {}
    // A live value of a poll (the ratio in per cent).
    virtual void ShowLiveValue(LiveValue /*value*/, float /*reading*/) {}
    // An answered poll, with its voltage's time on the session's clock.
    virtual void LiveValuesRead(double /*at*/, const LiveValues& /*live*/) {}
    // Whether the value's last read failed (TransmitterSession::Stale), or
    // whether the fields are the connected device's (FieldsCurrent), changed.
    virtual void StaleChanged(ConfigurationValue /*value*/) {}
    virtual void StaleChanged(LiveValue /*value*/) {}
    virtual void FieldsCurrentChanged() {}
    // A poll is due once a period from now on, or no longer.
    virtual void PollingChanged(bool /*on*/) {}
    // The port answered with a device of another identity.
    virtual void Incompatible(const std::string& /*identity*/) {}
    // The session connects again on its own: the port is the chosen one.
    virtual void PortChosenAgain(const std::string& /*port*/) {}

protected:
    ~SessionView() = default;
};
