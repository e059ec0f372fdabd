/*
 * Allocates memory in the process that owns a window and copies bytes to and from it. The
 * constructor reports no failure; callers ask Ready() before they use the block.
 */
#include "tests/e2e/driver/remote_block.h"

RemoteBlock::RemoteBlock(HWND window, std::size_t bytes) : size(bytes) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process != nullptr) address = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBlock::~RemoteBlock() {
    // MEM_RELEASE requires a size of 0 and frees the whole allocation. The process handle is
    // needed for this, so it is closed afterwards.
    if (address != nullptr) VirtualFreeEx(process, address, 0, MEM_RELEASE);
    if (process != nullptr) CloseHandle(process);
}

bool RemoteBlock::Write(std::size_t offset, const void* data, std::size_t bytes) const {
    SIZE_T written = 0;
    // A range past the end of the block is refused before any copying, and a partial copy counts
    // as failure.
    return offset + bytes <= size && WriteProcessMemory(process, At(offset), data, bytes, &written) && written == bytes;
}

bool RemoteBlock::Read(std::size_t offset, void* data, std::size_t bytes) const {
    SIZE_T read = 0;
    return offset + bytes <= size && ReadProcessMemory(process, At(offset), data, bytes, &read) && read == bytes;
}
