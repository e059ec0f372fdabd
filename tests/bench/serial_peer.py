#!/usr/bin/python3
"""The technician's alternative to the tool: a native script with pyserial on
the same line, doing the tool's transactions with the same time-out and the
same frame checks, without Wine and without a window. vq8bench runs it beside
the tool against the same simulated transmitter.

One command per line on stdin, one answer per line on stdout:
  connect PATH   close the port if open, open PATH, then identity, the 11
                 values and a poll cycle: 15 transactions
  poll           voltage, value, ratio
  write VALUE    offset := VALUE, read back from the echo
  set PATH VALUE close the port if open, open PATH, then identity, the
                 serial number and the offset read, and write VALUE:
                 vq8ctl's set offset VALUE
  quit
Answers: "ok MICROSECONDS" (the command's own time) or "error WHAT".
"""
import struct
import sys
import time

import serial

READ_TIMEOUT_S = 0.2  # the tool's ReadTotalTimeoutConstant
WRITE_TIMEOUT_S = 0.1
MAX_ANSWER_DATA = 61
COMPATIBLE = ("VQ8", "TK9D53")

IDENTITY, FIRMWARE, SERIAL_NUMBER, VOLTAGE, VALUE, RATIO = 33, 34, 35, 36, 37, 38
OUTPUT, PROBE, DAMPING, DATE, MIN, MAX, OFFSET, SLOPE, DEPTH = 42, 43, 44, 45, 46, 47, 48, 49, 50


class LinkError(Exception):
    pass


def frame_sum(data):
    return sum(data) & 0xFF


class Link:
    def __init__(self):
        self.port = None

    def open(self, path):
        self.close()
        self.port = serial.Serial(path, 9600, serial.EIGHTBITS, serial.PARITY_NONE, serial.STOPBITS_ONE,
                                  timeout=READ_TIMEOUT_S, write_timeout=WRITE_TIMEOUT_S,
                                  xonxoff=False, rtscts=False, dsrdtr=False)  # DTR and RTS on

    def close(self):
        if self.port is not None:
            self.port.reset_input_buffer()
            self.port.reset_output_buffer()
            self.port.close()
            self.port = None

    def transact(self, code, data, size):
        if self.port is None:
            raise LinkError("port not open")
        request = bytes([0x01, code, len(data)]) + data
        request += bytes([(-frame_sum(request)) & 0xFF])
        # A late answer to an earlier request must not pass for this one's.
        self.port.reset_input_buffer()
        self.port.write(request)
        head = self.port.read(2)
        if len(head) < 2:
            raise LinkError("no answer")
        answer = head
        if head[0] == 0x06 and head[1] <= MAX_ANSWER_DATA:
            answer += self.port.read(head[1] + 1)
            if len(answer) < head[1] + 3:
                raise LinkError("answer cut short")
        if frame_sum(answer) != 0:
            self.port.reset_input_buffer()
            self.port.reset_output_buffer()
            raise LinkError("bad checksum")
        if answer[0] != 0x06 or answer[1] != size:
            raise LinkError("refused or wrong length")
        return answer[2:2 + size]

    def get(self, code, size):
        return self.transact(code, b"", size)

    def real(self, code):
        return struct.unpack("<f", self.get(code, 4))[0]


def bcd(byte):
    return (byte >> 4) * 10 + (byte & 0x0F)


def poll(link):
    return {"voltage": link.real(VOLTAGE), "value": link.real(VALUE), "ratio": link.real(RATIO) * 100.0}


def connect(link, path):
    link.open(path)
    identity = link.get(IDENTITY, 8).split(b"\0")[0].decode("ascii", "replace")
    if identity not in COMPATIBLE:
        raise LinkError("not compatible: " + identity)
    # In the tool's order; the values decoded as it shows them.
    firmware = link.get(FIRMWARE, 2)
    shown = {"identity": identity, "firmware": "%x.%02x" % (firmware[1], firmware[0])}
    shown["serial"] = struct.unpack("<i", link.get(SERIAL_NUMBER, 4))[0]
    shown["output"] = link.get(OUTPUT, 1)[0]
    shown["probe"] = link.get(PROBE, 1)[0]
    date = link.get(DATE, 4)  # packed BCD, day first
    shown["date"] = "%02d.%02d.%04d" % (bcd(date[0]), bcd(date[1]), bcd(date[3]) * 100 + bcd(date[2]))
    shown["damping"] = link.get(DAMPING, 1)[0]
    for name, code in (("offset", OFFSET), ("slope", SLOPE), ("depth", DEPTH), ("min", MIN), ("max", MAX)):
        shown[name] = link.real(code)
    shown.update(poll(link))
    return shown


def set_offset(link, path, text):
    link.open(path)
    identity = link.get(IDENTITY, 8).split(b"\0")[0].decode("ascii", "replace")
    if identity not in COMPATIBLE:
        raise LinkError("not compatible: " + identity)
    # What vq8ctl reads for its history: whose value it writes, and what it was.
    struct.unpack("<i", link.get(SERIAL_NUMBER, 4))
    link.real(OFFSET)
    return write_offset(link, text)


def write_offset(link, text):
    echo = link.transact(OFFSET, struct.pack("<f", float(text)), 4)
    return struct.unpack("<f", echo)[0]


def main():
    link = Link()
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "quit":
            break
        start = time.perf_counter_ns()
        try:
            if words[0] == "connect" and len(words) == 2:
                connect(link, words[1])
            elif words[0] == "poll":
                poll(link)
            elif words[0] == "write" and len(words) == 2:
                write_offset(link, words[1])
            elif words[0] == "set" and len(words) == 3:
                set_offset(link, words[1], words[2])
            else:
                raise LinkError("unknown command " + line.strip())
            answer = "ok %.1f" % ((time.perf_counter_ns() - start) / 1000.0)
        except (LinkError, serial.SerialException, OSError, ValueError) as error:
            answer = "error %s" % error
        print(answer, flush=True)
    link.close()


if __name__ == "__main__":
    main()
