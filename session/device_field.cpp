#include "session/device_field.h"

DeviceField FieldOf(ConfigurationValue value) {
    switch (value) {
    case ConfigurationValue::Identity: return DeviceField::Identity;
    case ConfigurationValue::Firmware: return DeviceField::Firmware;
    case ConfigurationValue::SerialNumber: return DeviceField::SerialNumber;
    case ConfigurationValue::OutputType: return DeviceField::OutputType;
    case ConfigurationValue::ProbeType: return DeviceField::ProbeType;
    case ConfigurationValue::CalibrationDate: return DeviceField::CalibrationDate;
    case ConfigurationValue::Damping: return DeviceField::Damping;
    case ConfigurationValue::Offset: return DeviceField::Offset;
    case ConfigurationValue::Slope: return DeviceField::Slope;
    case ConfigurationValue::Depth: return DeviceField::Depth;
    case ConfigurationValue::Min: return DeviceField::Min;
    case ConfigurationValue::Max: return DeviceField::Max;
    }
    return DeviceField::Identity;
}

DeviceField FieldOf(WritableValue value) {
    switch (value) {
    case WritableValue::ProbeType: return DeviceField::ProbeType;
    case WritableValue::Damping: return DeviceField::Damping;
    case WritableValue::Offset: return DeviceField::Offset;
    case WritableValue::Slope: return DeviceField::Slope;
    case WritableValue::Depth: return DeviceField::Depth;
    case WritableValue::Min: return DeviceField::Min;
    case WritableValue::Max: return DeviceField::Max;
    case WritableValue::CalibrationDate: return DeviceField::CalibrationDate;
    }
    return DeviceField::ProbeType;
}

bool WritableOf(ConfigurationValue value, WritableValue& writable) {
    switch (value) {
    case ConfigurationValue::ProbeType: writable = WritableValue::ProbeType; return true;
    case ConfigurationValue::CalibrationDate: writable = WritableValue::CalibrationDate; return true;
    case ConfigurationValue::Damping: writable = WritableValue::Damping; return true;
    case ConfigurationValue::Offset: writable = WritableValue::Offset; return true;
    case ConfigurationValue::Slope: writable = WritableValue::Slope; return true;
    case ConfigurationValue::Depth: writable = WritableValue::Depth; return true;
    case ConfigurationValue::Min: writable = WritableValue::Min; return true;
    case ConfigurationValue::Max: writable = WritableValue::Max; return true;
    case ConfigurationValue::Identity:
    case ConfigurationValue::Firmware:
    case ConfigurationValue::SerialNumber:
    case ConfigurationValue::OutputType: return false;
    }
    return false;
}

void CopyMember(WritableValue value, const DeviceConfiguration& from, DeviceConfiguration& to) {
    switch (value) {
    case WritableValue::ProbeType: to.probeType = from.probeType; return;
    case WritableValue::Damping: to.damping = from.damping; return;
    case WritableValue::Offset: to.offset = from.offset; return;
    case WritableValue::Slope: to.slope = from.slope; return;
    case WritableValue::Depth: to.depth = from.depth; return;
    case WritableValue::Min: to.min = from.min; return;
    case WritableValue::Max: to.max = from.max; return;
    case WritableValue::CalibrationDate: to.calibrationDate = from.calibrationDate; return;
    }
}
