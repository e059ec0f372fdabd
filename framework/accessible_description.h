#pragma once

#include <string>
#include <vector>

// What a screen reader announces for a window beyond what the system's own
// accessible object gives it (framework/described_accessible.h): a name
// where the window text cannot carry one (a "..." button, a field named by
// its label), a role where the system's object has none of its own (Wine's
// oleacc calls most controls "client"), and for a value field its text as
// its value. Texts are UTF-8, whole English literals of the window's table
// of names until they are translated.
struct AccessibleDescription {
    std::string name;         // empty: the system object's (the window text, an edit's label)
    std::string description;  // empty: the system object's
    long role{};              // ROLE_SYSTEM_*; 0: by the window's class (framework/standard_role.h)
    bool textIsValue{};       // the window text is the value, read only: a static value field
    // A status bar's parts, first to last: what each one is (their names are their texts).
    std::vector<std::string> partDescriptions;
};
