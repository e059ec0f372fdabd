#pragma once

#include "demo/demo_buffer.h"
#include "sim/ph_probe.h"
#include "sim/transmitter_values.h"

// What a demonstration transmitter starts with: its stored values, its
// probe and the buffer the probe is in, settled.
struct DemoSettings {
    sim::TransmitterValues values;
    sim::PhProbeSettings probe;
    DemoBuffer start{DemoBuffer::Ph700};
};

// The demo's own: the transmitter model's defaults with serial number
// 900001, and an aged pH probe in `start`.
DemoSettings DefaultDemoSettings(DemoBuffer start = DemoBuffer::Ph700);
// The same with a still probe: each buffer's voltage at once, no drift, no
// noise, no wandering in air.
DemoSettings StillDemoSettings(DemoBuffer start = DemoBuffer::Ph700);

// The medium of the simulated probe for a buffer.
sim::ProbeMedium MediumOf(DemoBuffer buffer);
