#pragma once

// A COM port of the Wine prefix pointing at a pseudo-terminal: the link
// $WINEPREFIX/dosdevices/comN, removed again by the destructor. It holds
// each terminal it pointed at open until then, so that no other test's
// new terminal gets a number of this one's while the tool may still try it
// (the tool opens its port again by itself after a hang-up).
#include <string>
#include <vector>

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
    std::vector<int> pinned;
};
