#pragma once

#include <string>

// A figure of the calibration assistant with `decimals` digits after the
// point, rounded to nearest: 96.25 with 1 gives "96.3" (or "96.2" where the
// double lies below the half). A figure that rounds to zero has no sign.
std::string FigureText(double value, int decimals);

// The value as FigureText shows it, as a number: the figure judged is the
// figure seen.
double ShownFigure(double value, int decimals);
