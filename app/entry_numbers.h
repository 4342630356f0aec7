// Reading the window's number entries: whole numbers and reals as typed, and
// the ranges in which the construction and approximation entries count as
// valid. Qt Core only.
// Tested by tests/app/validation_test.cpp.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace vandrel::gui {

// Blanks around, an optional sign and decimal digits. Values beyond the 64-bit
// range are clamped, so a huge count stays huge instead of vanishing.
std::optional<std::int64_t> readWholeNumber(const QString& text);

// Blanks around and a decimal real ("2.001", ".5", "1e-3", "inf", "nan"),
// always with a full stop as decimal point, whatever the locale.
std::optional<double> readReal(const QString& text);

// Validity rules of the number entries.
bool validAlphabetSize(const QString& text);     // S: whole, 2 to 10
bool validPositiveWhole(const QString& text);    // N, L: whole, at least 1
bool validEpsilon(const QString& text);          // real, strictly between 0 and 1
bool validDirichletT(const QString& text);       // real, greater than 1
bool validDisplacement(const QString& text);     // whole, 0 or more

// The time limit: the entry as a real when greater than 0, else no limit.
std::optional<double> readTimeLimit(const QString& text);

}  // namespace vandrel::gui
