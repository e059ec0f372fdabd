#pragma once

// A COM port of the Wine prefix pointing at a pseudo-terminal: the link
// $WINEPREFIX/dosdevices/comN, removed again by the destructor.
#include <string>

class ComPortLink {
public:
    ComPortLink(const std::string& port, const std::string& terminal);
    ~ComPortLink();
    ComPortLink(const ComPortLink&) = delete;
    ComPortLink& operator=(const ComPortLink&) = delete;

    bool Ready() const { return ready; }
    // Points the same port at another terminal.
    bool Retarget(const std::string& terminal);

private:
    std::string path;
    bool ready = false;
};
