#pragma once

// What vq8ctl's exit status tells a script.
enum ExitCode : int {
    ExitDone = 0,
    ExitDeviceFailed = 1,   // the device failed or did not answer
    ExitUsage = 2,          // a usage error, a refused file or port
    ExitNoTransmitter = 3,  // no compatible transmitter: none found, or another identity
    ExitRuleNotMet = 4,     // done, but a rule of the plant is not met: a result fails its limits, a transmitter is due
    ExitInterrupted = 130,  // Ctrl-C before the work was done
};
