// The one place where numbers become text.
//
// Every digit here comes from integer arithmetic, never from the C library's printf family or from
// iostreams, so a shell that calls setlocale(LC_ALL, "") under a Russian locale (decimal comma,
// grouping by spaces) still gets "43.9", never "43,9". The web build's C++ library has no
// floating-point std::to_chars, so the floating-point texts are computed exactly by our own code
// on every platform, and both builds show the same text for the same number.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Plain decimal, a minus sign for negatives and nothing else.
std::string ToText(int32_t value);
std::string ToText(int64_t value);

// General format with at most 15 significant digits, the exact value rounded half to even:
// 43.9 -> "43.9", 0.1 + 0.2 -> "0.3", 1e15 -> "1E+15", 0.00001 -> "1E-05", -0.0 -> "-0".
// Scientific notation when the decimal exponent is below -4 or at least 15; the exponent has a
// sign and at least two digits. Not-a-number is "NaN", the infinities "Infinity"/"-Infinity".
std::string ToText(double value);

// The shortest text that reads back as the same float (25 -> "25", 0.1f -> "0.1"); of equally
// short texts the one nearest the exact value. Scientific notation when the decimal exponent is
// below -4 or at least the larger of 7 and the number of digits (1e7f -> "1E+07",
// 16777216f -> "16777216").
std::string ToText(float value);

// Rounds to the nearest whole number, halves to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). Values
// beyond the range of int32_t give its nearest limit and NaN gives 0, where a plain cast would be
// undefined behaviour.
int32_t RoundToInt(float value);
int32_t RoundToInt(double value);

}  // namespace platform
