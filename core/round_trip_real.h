#pragma once

#include <string>

// The shortest decimal text of a finite float that reads back as the same
// float: at most 9 significant digits, '.' as the decimal mark, every
// digit before the point of a number from 1 to 1e16, otherwise the
// exponent form where printf's %g takes it ("-59.16", "20", "1e-07", "-0").
std::string RoundTripText(float value);

// The double of RoundTripText(value): converted to float it gives `value`
// again, and a JSON writer that prints a double's shortest form prints
// that text.
double RoundTripDouble(float value);

// The shortest decimal text of a finite double that reads back as the same
// double (at most 17 significant digits, '.' as the decimal mark), for the
// figures kept as doubles: "0.12", "98.4", "1e-07".
std::string ShortestDoubleText(double value);
