// Feeds arbitrary answers, in arbitrary pieces, to the link's transactions
// and checks every outcome against the frame rules: a transaction succeeds
// only on 06, the expected length, the data and a zero sum; a failed one
// leaves the caller's value alone; no answer fills more than the frame.
// The trace sees each transaction with the outcome the link acted on, and
// its text is made for every answer.
#include "tests/fuzz/support/scripted_serial_line.h"
#include "link/transaction_text.h"
#include "link/transmitter_link.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Operation {
    std::uint8_t code;
    std::uint32_t width;
    bool set;
};

// Every value of the command set, a get of each and a set of the settable ones.
constexpr Operation Operations[] = {
    {33, 8, false}, {34, 2, false}, {35, 4, false}, {36, 4, false}, {37, 4, false}, {38, 4, false},
    {42, 1, false}, {43, 1, false}, {43, 1, true},  {44, 1, false}, {44, 1, true},  {45, 4, false},
    {45, 4, true},  {46, 4, false}, {46, 4, true},  {47, 4, false}, {47, 4, true},  {48, 4, false},
    {48, 4, true},  {49, 4, false}, {49, 4, true},  {50, 4, false}, {50, 4, true},  {0, 61, false},
    {0, 62, false}, {0, 60, true},  {0, 61, true},
};

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

std::uint8_t Sum(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum;
}

ScriptedAnswer MakeAnswer(FuzzedDataProvider& input, std::uint32_t width) {
    ScriptedAnswer answer;
    if (input.ConsumeBool()) {
        // Mostly well formed, so that successes are explored too.
        answer.bytes = {0x06, static_cast<std::uint8_t>(width)};
        for (std::uint32_t i = 0; i < width; ++i) answer.bytes.push_back(input.ConsumeIntegral<std::uint8_t>());
        answer.bytes.push_back(static_cast<std::uint8_t>(0u - Sum(answer.bytes, answer.bytes.size())));
        if (input.ConsumeBool() && !answer.bytes.empty()) {
            std::size_t at = input.ConsumeIntegralInRange<std::size_t>(0, answer.bytes.size() - 1);
            answer.bytes[at] = input.ConsumeIntegral<std::uint8_t>();
        }
        if (input.ConsumeBool()) answer.bytes.resize(input.ConsumeIntegralInRange<std::size_t>(0, answer.bytes.size()));
    } else {
        answer.bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 80));
    }
    std::size_t pieces = input.ConsumeIntegralInRange<std::size_t>(0, 4);
    for (std::size_t i = 0; i < pieces; ++i) answer.chunks.push_back(input.ConsumeIntegralInRange<std::size_t>(1, 70));
    return answer;
}

bool Sendable(const Operation& operation) {
    return operation.width <= (operation.set ? TransmitterLink::MaxRequestData : TransmitterLink::MaxAnswerData);
}

// What the frame rules say of an answer to a request for `width` bytes.
bool Acceptable(const std::vector<std::uint8_t>& answer, std::uint32_t width) {
    if (width > TransmitterLink::MaxAnswerData || answer.size() < width + 3u) return false;
    return answer[0] == 0x06 && answer[1] == width && Sum(answer, width + 3u) == 0;
}

// Keeps the last transaction's outcome, bytes and text.
struct LastTransaction : LinkTraceSink {
    int count = 0;
    TransactionOutcome outcome{};
    std::vector<std::uint8_t> request;
    std::uint32_t answerSize = 0;
    std::string text;

    void Record(const LinkTransaction& transaction) override {
        ++count;
        outcome = transaction.outcome;
        request.assign(transaction.request, transaction.request + transaction.requestSize);
        answerSize = transaction.answerSize;
        text = TransactionFields(transaction);
    }
    void RecordLoss(const char*, const SerialLoss&) override { ++count; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<Operation> operations;
    std::vector<ScriptedAnswer> answers;  // one per operation
    std::vector<ScriptedAnswer> script;   // one per request that goes out
    while (input.remaining_bytes() > 0 && operations.size() < 16) {
        const Operation& operation = Operations[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Operations) - 1)];
        operations.push_back(operation);
        answers.push_back(MakeAnswer(input, operation.width));
        if (Sendable(operation)) script.push_back(answers.back());
    }

    ScriptedSerialLine& line = ScriptedSerialLine::Instance();
    line.Reset(script);
    TransmitterLink link;
    Check(link.Open("COM1"), "open");
    LastTransaction traced;
    link.SetTrace(&traced);

    for (std::size_t i = 0; i < operations.size(); ++i) {
        const Operation& operation = operations[i];
        std::vector<std::uint8_t> value(operation.width);
        for (std::size_t k = 0; k < value.size(); ++k) value[k] = static_cast<std::uint8_t>(0xA0 + k);
        const std::vector<std::uint8_t> before = value;
        std::size_t requests = line.Requests();
        const int tracedBefore = traced.count;

        bool ok = operation.set ? link.Set(operation.code, value.data(), operation.width)
                                : link.Get(operation.code, value.data(), operation.width);

        const std::vector<std::uint8_t>& answer = answers[i].bytes;
        if (!Sendable(operation)) {
            Check(!ok && line.Requests() == requests && value == before, "an oversized value is refused before sending");
            Check(traced.count == tracedBefore, "nothing traced that was not sent");
            continue;
        }
        Check(line.Requests() == requests + 1, "one request per transaction");
        const std::vector<std::uint8_t>& request = line.LastRequest();
        Check(request.size() == (operation.set ? operation.width : 0u) + 4u, "request length");
        Check(request[0] == 0x01 && request[1] == operation.code, "request head");
        Check(Sum(request, request.size()) == 0, "request checksum");
        Check(ok == Acceptable(answer, operation.width), "success exactly on an acceptable answer");
        if (ok) {
            Check(std::equal(value.begin(), value.end(), answer.begin() + 2), "the answer's data delivered");
        } else {
            Check(value == before, "a failed transaction leaves the value alone");
        }
        Check(line.MostBytesPerRequest() <= TransmitterLink::FrameSize, "no answer beyond the frame");
        Check(traced.count == tracedBefore + 1, "one trace record per transaction");
        Check((traced.outcome == TransactionOutcome::Answered) == ok, "the trace's outcome is the link's");
        Check(traced.request == request, "the trace's request is the one sent");
        Check(traced.answerSize <= TransmitterLink::FrameSize, "the trace's answer within the frame");
        Check(std::count(traced.text.begin(), traced.text.end(), '\t') == 4, "five fields of text");
    }
    return 0;
}
