#pragma once

// A TransmitterLink opened on a pseudo-terminal whose device side the test
// scripts, and the answer frames such a device sends.
#include "link/transmitter_link.h"
#include "tests/support/scripted_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// An answer frame: 06, the length, the data and the checksum that makes the
// frame's 8-bit sum zero.
inline Bytes AnswerWith(const Bytes& data) {
    Bytes answer{0x06, static_cast<std::uint8_t>(data.size())};
    answer.insert(answer.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    for (std::uint8_t byte : answer) sum = static_cast<std::uint8_t>(sum + byte);
    answer.push_back(static_cast<std::uint8_t>(0u - sum));
    return answer;
}

class LinkOnScriptedDevice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.Ready());
        ASSERT_TRUE(link.Open(line.Path().c_str()));
    }

    // Runs `transaction` while the device waits for a request of `requestSize`
    // bytes and answers with `pieces`. Each piece after the first goes once
    // the link has taken the ones before, so that the link reads across the
    // gap; the gap itself stays far inside the read time-out. The request
    // lands in `request`.
    template <typename Transaction>
    bool Exchange(Transaction transaction, std::size_t requestSize, const std::vector<Bytes>& pieces) {
        auto device = std::async(std::launch::async, [&] {
            Bytes received = line.Receive(requestSize);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (i > 0) line.WaitUntilTaken();
                line.Send(pieces[i]);
            }
            return received;
        });
        bool ok = transaction();
        request = device.get();
        return ok;
    }

    // Runs `transaction` while the device answers one request with `data`.
    template <typename Transaction>
    bool Answered(const Bytes& data, Transaction transaction, std::size_t requestSize = 4) {
        return Exchange(transaction, requestSize, {AnswerWith(data)});
    }

    ScriptedTerminal line;
    TransmitterLink link;
    Bytes request;
};
