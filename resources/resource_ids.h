#pragma once

// Resource numbers of vq8config.exe, shared by the resource script and the code.
#define ProgramIcon 1
#define ProbeDialogTemplate 3
#define CalibrationDialogTemplate 4
#define MainMenu 5
#define MainAccelerators 6
#define DifferencesDialogTemplate 7
#define CertificateDialogTemplate 8
#define HistoryDialogTemplate 9
#define PolicyDialogTemplate 10

// Items of the probe dialog (template 3).
#define ProbeTypeListItem 101

// Items of the calibration dialog (template 4).
#define CalibrationProbeNameItem 101
#define CalibrationLiveVoltageItem 102
#define CalibrationSinglePointItem 103
#define CalibrationNormal1Item 104
#define CalibrationValue1Item 105
#define CalibrationVoltage1Item 106
#define CalibrationPoint1Item 107
#define CalibrationNormal2Item 108
#define CalibrationValue2Item 109
#define CalibrationVoltage2Item 110
#define CalibrationPoint2Item 111
#define CalibrationProgressItem 112
// The calibration assistant under the table: each row's drift, noise and
// stability and its standard hint, the result that OK will write and its
// quality, the point spacing line, and the trend (made in code).
#define CalibrationFigures1Item 113
#define CalibrationHint1Item 114
#define CalibrationFigures2Item 115
#define CalibrationHint2Item 116
#define CalibrationResultItem 117
#define CalibrationQualityItem 118
#define CalibrationSpacingItem 119
#define CalibrationTrendItem 120
// The result judged by the plant's limits, under the assistant's lines.
#define CalibrationVerdictItem 121
// Made in code while the demonstration transmitter is the port: its menu.
#define CalibrationDemoItem 122

// Items of the differences dialog (template 7): the note, and row N (0 to
// 7) as its check box, the device's value and the file's.
#define DifferencesNoteItem 101
#define DifferenceCheckItem 111
#define DifferenceDeviceItem 121
#define DifferenceFileItem 131
#define DifferenceRowCount 8

// Items of the certificate dialog (template 8): the technician, each
// point's standard lot and its expiry date.
#define CertificateTechnicianItem 101
#define CertificateLot1Item 102
#define CertificateLot2Item 103
#define CertificateExpiry1Item 104
#define CertificateExpiry2Item 105
#define CertificateLanguageItem 106
// Items of the history database dialog (template 9): where the history
// goes, the file, the team server and its test's result.
#define HistoryFileRadioItem 101
#define HistoryPathItem 102
#define HistoryBrowseItem 103
#define HistoryServerRadioItem 104
#define HistoryServerItem 105
#define HistoryPasswordItem 106
#define HistoryTestItem 107
#define HistoryTestResultItem 108

// Items of the calibration policy dialog (template 10). The rules of probe
// type P (0 pH, 1 Redox, 2 Chlorine, 3 Oxygen) are a row, column C of it
// item PolicyRuleItem + 10 * P + C: 0 the interval, 1 and 2 the slope's low
// and high limit, 3 and 4 the offset's (pH's one magnitude in 4), 5 the
// longest time to stable. Then pH's standards and their tolerance, the
// organisation, the reason, the last change and Reset to defaults.
#define PolicyRuleItem 110
#define PolicyStandardsItem 150
#define PolicyToleranceItem 151
#define PolicyNameItem 152
#define PolicyAddressItem 153
#define PolicyLogoItem 154
#define PolicyBrowseItem 155
#define PolicyRemoveLogoItem 156
#define PolicyReasonItem 157
#define PolicyLastChangeItem 158
#define PolicyResetItem 159

// Commands of the main window's menu (MainMenu) and its accelerators. A new
// item takes a number here, a line in MainMenu and, when it needs a device
// or some data, a row in ui/core/menu_rules.cpp.
#define SaveConfigurationCommand 201
#define LoadConfigurationCommand 202
#define SaveCalibrationRecordsCommand 203
#define RecordLiveValuesCommand 204
#define TrendWindowCommand 401
#define HistoryWindowCommand 402
// View > Language: "Windows' language", then the interface languages from
// FirstLanguageCommand on, in their list's order; LanguageCommandLimit is
// one past the last number they may take.
#define WindowsLanguageCommand 410
#define FirstLanguageCommand 411
#define LanguageCommandLimit 430
#define HistoryDatabaseCommand 212
#define CertificateCommand 213
#define CalibrationPolicyCommand 214
#define FindTransmitterCommand 210
#define RecordTraceCommand 211
#define UserGuideCommand 301
#define AboutCommand 302
// The Demo menu: where the demonstration transmitter's probe is, and its line's faults.
#define DemoProbe401Command 501
#define DemoProbe700Command 502
#define DemoProbe1001Command 503
#define DemoProbeAirCommand 504
#define DemoNormalLineCommand 505
#define DemoNoAnswerCommand 506
#define DemoDamagedAnswerCommand 507
#define DemoConverterPulledOutCommand 508
// The framework's exit command: the main window closes.
#define ExitMenuCommand 65300
