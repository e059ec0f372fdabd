#include "history/transmitter_due.h"

#include <algorithm>

namespace {

// "2024-03-15" as packed BCD; nothing for another text.
std::optional<std::uint32_t> DateOfText(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::uint32_t date = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at == 4 || at == 7) continue;
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        date = date << 4 | static_cast<std::uint32_t>(text[at] - '0');
    }
    return date;
}

}  // namespace

std::optional<std::uint32_t> LatestCalibrationDate(const TransmitterEvents& events) {
    for (const EventIndex& event : NewestFirst(events)) {
        if (event.kind == HistoryEventKind::Visit) {
            const VisitEvent& visit = events.visits[event.index];
            if (visit.calibrationDate) return visit.calibrationDate;
        } else if (event.kind == HistoryEventKind::Write) {
            const WriteEventRecord& write = events.writes[event.index];
            if (write.value != "calibration date" || !write.confirmed) continue;
            if (const std::optional<std::uint32_t> date = DateOfText(write.echo)) return date;
        }
    }
    return std::nullopt;
}

TransmitterDue DueOfTransmitter(const TransmitterSummary& transmitter, const TransmitterEvents& events,
                                const CalibrationPolicy& policy, const CalendarDay& today) {
    TransmitterDue due;
    due.transmitter = transmitter;
    for (const VisitEvent& visit : events.visits) {
        if (!visit.probeType) continue;
        due.probeType = visit.probeType;
        break;
    }
    due.calibrationDate = LatestCalibrationDate(events);
    // Without a probe type there is no interval to go by.
    const std::optional<int> interval =
        due.probeType ? RulesOf(policy, *due.probeType).intervalDays : std::optional<int>();
    due.due = DueOf(due.calibrationDate, interval, today);
    return due;
}

std::vector<TransmitterDue> DueOfTransmitters(HistoryStore& store, const CalibrationPolicy& policy,
                                              const CalendarDay& today) {
    std::vector<TransmitterDue> list;
    for (const TransmitterSummary& transmitter : TransmittersShown(store, Demonstrations::Hidden)) {
        if (!transmitter.serialNumber) continue;
        list.push_back(DueOfTransmitter(transmitter, EventsOf(store, transmitter), policy, today));
    }
    std::stable_sort(list.begin(), list.end(), [](const TransmitterDue& a, const TransmitterDue& b) {
        return DueSortKey(a.due) < DueSortKey(b.due);
    });
    return list;
}
