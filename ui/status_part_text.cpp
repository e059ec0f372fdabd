#include "ui/status_part_text.h"

#include "framework/status_bar.h"
#include "ui/wide_text.h"

#include <utility>

namespace {

std::wstring Wide(const std::string& text) {
    return Utf16FromUtf8(text).value_or(std::wstring());
}

}  // namespace

void ShowPartForms(StatusBar& bar, int part, const std::vector<std::string>& forms, const std::string& tip) {
    std::vector<std::wstring> wide;
    wide.reserve(forms.size());
    for (const std::string& form : forms) wide.push_back(Wide(form));
    bar.SetPartForms(part, std::move(wide));
    bar.SetPartTip(part, Wide(tip).c_str());
}

void ShowPartForms(StatusBar& bar, int part, const std::vector<std::string>& forms) {
    ShowPartForms(bar, part, forms, forms.empty() ? std::string() : forms.front());
}

std::vector<std::string> FormsOf(const std::string& text, const std::string& shortText) {
    if (shortText.empty()) return {text};
    return {text, shortText};
}
