#pragma once

#include <string>

namespace sim {

// A pseudo-terminal pair in raw mode whose slave end stays open here too,
// so that the master keeps working while the tool closes and reopens it.
// The simulator serves the master; tests that script a device's bytes use
// it through tests/support/scripted_terminal.h.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() { Close(); }

    // Opens a new pair (closing any open one). The master is non-blocking.
    bool Open();
    // Closes both ends: the tool's reads and writes on the slave then fail.
    // The slave path stays known until the next Open.
    void Close();

    bool IsOpen() const { return master_ >= 0; }
    int MasterFd() const { return master_; }
    // The slave end held here: its input queue is what the tool has not read yet.
    int SlaveFd() const { return slave_; }
    const std::string& SlavePath() const { return slavePath_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace sim
