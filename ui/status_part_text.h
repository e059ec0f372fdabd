#pragma once

#include <string>
#include <vector>

class StatusBar;

// Shows a text of the portable code (UTF-8) in `part` of `bar` in its
// forms, the whole text first: the part shows the first form that fits it,
// and its tooltip `tip` (the whole text when not given).
void ShowPartForms(StatusBar& bar, int part, const std::vector<std::string>& forms, const std::string& tip);
void ShowPartForms(StatusBar& bar, int part, const std::vector<std::string>& forms);
// A text and its short form (none when empty) as forms.
std::vector<std::string> FormsOf(const std::string& text, const std::string& shortText);
