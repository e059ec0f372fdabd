#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sim {

enum class FaultKind {
    Silence,   // no answer
    Nak,       // 15 00 EB instead of the answer
    Checksum,  // the answer with its checksum byte off by one
    Length,    // a well-formed answer one data byte short (one long for width 1)
    Overlong,  // 06 3E, 62 data bytes and a checksum
    Garbage,   // FF 00 5A before the answer
    Split,     // the first 2 bytes, a pause of `milliseconds`, the rest
    Delay,     // the whole answer `milliseconds` late
    Echo,      // a set stores and echoes another value than the one sent
    Hangup,    // the line closes instead of answering
};

// One fault, for one code or any, for the next `count` matching requests or
// until cleared.
struct Fault {
    FaultKind kind = FaultKind::Silence;
    int code = -1;   // -1: any code
    int count = -1;  // -1: until cleared
    int milliseconds = 0;
};

// KIND[:MS][@CODE][xN], e.g. "silence@36x1", "split:300", "delay:300@offsetx2".
// CODE is a decimal code or a command name. MS is required by split and
// delay and taken by no other kind.
std::optional<Fault> ParseFault(std::string_view text);

// The fault in the syntax ParseFault reads.
std::string FaultText(const Fault& fault);

}  // namespace sim
