// vq8serialcalls PORT: the cost under Wine of the serial calls a
// transaction makes beside its bytes, on the benchmark's simulated port.
// Prints one line per call: "NAME MICROSECONDS" (median of many calls).
#include "link/transmitter_link.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Call>
double MedianMicroseconds(Call call, int runs = 501) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        call();
        QueryPerformanceCounter(&end);
        times.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart));
    }
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string path = std::string("\\\\.\\") + argv[1];
    HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return 1;
    COMMTIMEOUTS timeouts{0, 0, 200, 0, 100};
    SetCommTimeouts(port, &timeouts);
    std::printf("PurgeComm(PURGE_RXCLEAR) %.1f\n", MedianMicroseconds([&] { PurgeComm(port, PURGE_RXCLEAR); }));
    std::printf("GetCommState %.1f\n", MedianMicroseconds([&] {
                    DCB dcb{};
                    dcb.DCBlength = sizeof dcb;
                    GetCommState(port, &dcb);
                }));
    DCB line{};
    line.DCBlength = sizeof line;
    GetCommState(port, &line);
    line.BaudRate = 9600;
    line.fBinary = TRUE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    std::printf("SetCommState %.1f\n", MedianMicroseconds([&] { SetCommState(port, &line); }, 41));
    std::printf("SetCommTimeouts %.1f\n", MedianMicroseconds([&] { SetCommTimeouts(port, &timeouts); }));
    // One identity request and its answer, read as the link reads it: the
    // head, then the rest.
    std::printf("identity request and answer, no window %.1f\n", MedianMicroseconds([&] {
                    const unsigned char request[] = {0x01, 0x21, 0x00, 0xDE};
                    unsigned char answer[16];
                    DWORD count = 0;
                    WriteFile(port, request, sizeof request, &count, nullptr);
                    ReadFile(port, answer, 2, &count, nullptr);
                    if (count == 2 && answer[1] < 14) ReadFile(port, answer + 2, answer[1] + 1u, &count, nullptr);
                }, 41));
    // A read of two bytes that none answer: the read time-out (200 ms).
    std::printf("ReadFile on silence %.1f\n", MedianMicroseconds([&] {
                    unsigned char answer[2];
                    DWORD count = 0;
                    ReadFile(port, answer, 2, &count, nullptr);
                }, 5));
    CloseHandle(port);
    // A transaction on a link with no port: fails without a read time-out.
    std::printf("TransmitterLink::Get on a closed link %.1f\n", MedianMicroseconds([] {
                    TransmitterLink closed;
                    unsigned char value = 0;
                    closed.Get(0x2C, &value, 1);
                }));
    std::printf("CreateFile+CloseHandle %.1f\n", MedianMicroseconds([&] {
                    HANDLE again = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
                    if (again != INVALID_HANDLE_VALUE) CloseHandle(again);
                }));
    return 0;
}
