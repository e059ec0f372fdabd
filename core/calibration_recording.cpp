#include "core/calibration_recording.h"

#include "core/calibration_quality.h"
#include "link/transmitter_commands.h"

CalibrationRecord MakeCalibrationRecord(const std::string& time, const CalibrationState& calibration,
                                        const PointJudgements& judgements, const DeviceCalibration& found,
                                        const CalibrationResult& result, const CalibrationEchoes& echoes) {
    CalibrationRecord record;
    record.time = time;
    record.probeType = calibration.ProbeType();
    record.singlePoint = calibration.SinglePoint();
    for (std::int32_t index = 1; index <= 2; ++index) {
        const CalibrationPoint& point = calibration.Point(index);
        CalibrationRecord::Point& kept = record.points[index - 1];
        kept.used = index == 1 || !record.singlePoint;
        kept.normal = point.normal;
        kept.voltage = point.voltage;
        if (const std::optional<Stability>& figures = judgements.figures[index - 1]) {
            kept.judged = true;
            kept.drift = figures->driftPerMinute;
            kept.noise = figures->noise;
            kept.stable = figures->stable;
            kept.secondsToStable = figures->secondsToStable;
        }
        kept.hint = HintText(judgements.hints[index - 1], static_cast<double>(point.normal), TextLanguage::English());
    }
    record.foundKnown = found.known;
    record.foundOffset = found.offset;
    record.foundSlope = found.slope;
    record.foundDate = found.date;
    record.offsetLeft = echoes.offsetWritten;
    record.leftOffset = echoes.offset;
    record.slopeLeft = echoes.slopeWritten;
    record.leftSlope = echoes.slope;
    record.dateLeft = echoes.dateWritten;
    record.leftDate = echoes.date;
    record.outOfRange = result.outOfRange;
    if (record.probeType == ProbePh) {
        record.graded = true;
        record.slopePercent = SlopePercent(result.slope);
        record.quality = BandText(GradePh(result));
    }
    return record;
}
