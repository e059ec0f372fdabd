#pragma once

#include <string>

// The language the Windows user chose for the programs (View > Language):
// the value "Language" of HKCU\Software\VQ8 config, a catalogue's name
// ("de", "zh_CN"), "en" for English, or "" (SystemLanguageSetting, the
// default when the value is missing) for Windows' display language.
std::string ReadLanguageSetting();
// False when the value could not be written.
bool WriteLanguageSetting(const std::string& setting);
