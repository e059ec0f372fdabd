#pragma once

#include <windows.h>

#include <cstddef>

// A block of memory in the process that owns a window, freed with the
// object: where a message to another process's control puts what a pointer
// parameter points at (SB_GETTEXT, TTM_GETTEXT, BCM_GETIDEALSIZE), which
// only that process can write to.
class RemoteBlock {
public:
    RemoteBlock(HWND window, std::size_t bytes);
    ~RemoteBlock();
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    bool Ready() const { return address != nullptr; }
    // The block's address as the owning process sees it, `offset` bytes on.
    void* At(std::size_t offset) const { return static_cast<char*>(address) + offset; }
    bool Write(std::size_t offset, const void* data, std::size_t bytes) const;
    bool Read(std::size_t offset, void* data, std::size_t bytes) const;

private:
    HANDLE process = nullptr;
    void* address = nullptr;
    std::size_t size = 0;
};
