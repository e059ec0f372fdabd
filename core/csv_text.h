#pragma once

#include <string>
#include <vector>

// CSV as RFC 4180 writes it: fields separated by ',', a field that holds a
// comma, a quote or a line break in quotes with its quotes doubled, each
// record ended by CR LF.
std::string CsvField(const std::string& text);
std::string CsvRecord(const std::vector<std::string>& fields);
