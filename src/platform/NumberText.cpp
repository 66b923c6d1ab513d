#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

template <class Int>
std::string IntegerText(Int value) {
  char buffer[24];
  // Integer to_chars is exact and locale-free in every C++ library we build with.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A positive decimal number d0.d1d2... x 10^exponent. `digits` has no leading and no trailing
// zeros, so two equal numbers always have equal representations.
struct Decimal {
  std::string digits;
  int32_t exponent = 0;
};

void StripTrailingZeros(Decimal& d) {
  auto last = d.digits.find_last_not_of('0');
  d.digits.erase(last == std::string::npos ? 0 : last + 1);
}

// The exact decimal expansion of mantissa x 2^binaryExponent (mantissa > 0). A binary fraction
// always has a finite decimal expansion: m x 2^-k = m x 5^k / 10^k, so the digits are those of
// one big integer, held in base 10^9 limbs, least significant first.
Decimal ExactDecimal(uint64_t mantissa, int32_t binaryExponent) {
  constexpr uint32_t kBase = 1000000000;
  std::vector<uint32_t> limbs;
  for (uint64_t m = mantissa; m != 0; m /= kBase) limbs.push_back(static_cast<uint32_t>(m % kBase));
  auto multiply = [&limbs](uint32_t factor) {
    uint64_t carry = 0;
    for (auto& limb : limbs) {
      uint64_t x = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(x % kBase);
      carry = x / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs.push_back(static_cast<uint32_t>(carry % kBase));
  };
  // Powers small enough that limb x factor + carry stays within 64 bits.
  for (int32_t left = binaryExponent; left > 0; left -= 29) multiply(1u << std::min(left, 29));
  for (int32_t left = -binaryExponent; left > 0; left -= 13) {
    uint32_t power = 1;
    for (int32_t i = 0; i < std::min(left, 13); ++i) power *= 5;
    multiply(power);
  }

  Decimal d;
  d.digits = IntegerText(limbs.back());
  for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
    std::string part = IntegerText(*it);
    d.digits.append(9 - part.size(), '0');
    d.digits += part;
  }
  d.exponent = static_cast<int32_t>(d.digits.size()) - 1 + std::min(binaryExponent, 0);
  StripTrailingZeros(d);
  return d;
}

int Compare(const Decimal& a, const Decimal& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  return a.digits.compare(b.digits);  // no trailing zeros: a shorter prefix is the smaller number
}

enum class Rounding { Down, Up, HalfEven };

Decimal RoundTo(const Decimal& d, size_t significant, Rounding rounding) {
  if (d.digits.size() <= significant) return d;
  Decimal r{d.digits.substr(0, significant), d.exponent};
  // The dropped part is never zero, as `digits` has no trailing zeros.
  bool up = rounding == Rounding::Up;
  if (rounding == Rounding::HalfEven) {
    char next = d.digits[significant];
    bool exactlyHalf = next == '5' && d.digits.size() == significant + 1;
    up =
        next > '5' || (next == '5' && !exactlyHalf) || (exactlyHalf && (r.digits.back() - '0') % 2);
  }
  if (up) {
    size_t i = r.digits.size();
    while (i > 0 && r.digits[i - 1] == '9') r.digits[--i] = '0';
    if (i == 0) {
      r.digits.insert(r.digits.begin(), '1');
      ++r.exponent;
    } else {
      ++r.digits[i - 1];
    }
  }
  StripTrailingZeros(r);
  return r;
}

// The general format: fixed notation while -4 <= exponent < scientificFrom, else d.dddE+XX.
std::string Format(const Decimal& d, bool negative, int32_t scientificFrom) {
  std::string out = negative ? "-" : "";
  const int32_t x = d.exponent;
  const auto n = static_cast<int32_t>(d.digits.size());
  if (x < -4 || x >= scientificFrom) {
    out += d.digits[0];
    if (n > 1) out.append(".").append(d.digits, 1);
    out += x < 0 ? "E-" : "E+";
    int32_t magnitude = x < 0 ? -x : x;
    if (magnitude < 10) out += '0';
    out += IntegerText(magnitude);
  } else if (x >= 0) {
    if (n <= x + 1) {
      out.append(d.digits).append(x + 1 - n, '0');
    } else {
      out.append(d.digits, 0, x + 1).append(".").append(d.digits, x + 1);
    }
  } else {
    out.append("0.").append(-x - 1, '0').append(d.digits);
  }
  return out;
}

// Text for what has no digits; nullptr when the value has digits.
template <class Float>
const char* SpecialText(Float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  return nullptr;
}

}  // namespace

std::string ToText(int32_t value) { return IntegerText(value); }
std::string ToText(int64_t value) { return IntegerText(value); }

std::string ToText(double value) {
  if (const char* special = SpecialText(value)) return special;
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const auto biased = static_cast<int32_t>((bits >> 52) & 0x7FF);
  const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
  const int32_t exponent = (biased == 0 ? 1 : biased) - 1075;
  Decimal d = RoundTo(ExactDecimal(mantissa, exponent), 15, Rounding::HalfEven);
  return Format(d, std::signbit(value), 15);
}

std::string ToText(float value) {
  if (const char* special = SpecialText(value)) return special;
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t fraction = bits & 0x7FFFFF;
  const auto biased = static_cast<int32_t>((bits >> 23) & 0xFF);
  const uint64_t m = biased == 0 ? fraction : fraction | 0x800000;
  const int32_t e = (biased == 0 ? 1 : biased) - 150;

  // Every decimal strictly between the midpoints to the neighbouring floats reads back as this
  // float; one exactly on a midpoint does too when the mantissa is even (ties go to even). Just
  // above a power of two the float below is nearer, so that midpoint is closer.
  const Decimal exact = ExactDecimal(m, e);
  const Decimal lower = (fraction == 0 && biased > 1) ? ExactDecimal(4 * m - 1, e - 2)
                                                      : ExactDecimal(2 * m - 1, e - 1);
  const Decimal upper = ExactDecimal(2 * m + 1, e - 1);
  const bool tiesReadBack = m % 2 == 0;
  auto readsBack = [&](const Decimal& d) {
    int lo = Compare(d, lower), hi = Compare(d, upper);
    return tiesReadBack ? lo >= 0 && hi <= 0 : lo > 0 && hi < 0;
  };

  Decimal best = exact;
  // Nine significant digits always identify a float. Of the two candidates with a given number
  // of digits, the one rounded to nearest is preferred; the other can still be the only one that
  // reads back when the interval is lopsided.
  for (size_t digits = 1; digits <= 9; ++digits) {
    Decimal nearest = RoundTo(exact, digits, Rounding::HalfEven);
    if (readsBack(nearest)) {
      best = nearest;
      break;
    }
    Decimal down = RoundTo(exact, digits, Rounding::Down);
    Decimal other = Compare(nearest, down) == 0 ? RoundTo(exact, digits, Rounding::Up) : down;
    if (readsBack(other)) {
      best = other;
      break;
    }
  }
  const auto count = static_cast<int32_t>(best.digits.size());
  return Format(best, std::signbit(value), std::max(count, int32_t{7}));
}

int32_t RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  // The floor in whole numbers (the cast cuts toward zero) and the halfway test on its lowest
  // bit: floor and fmod are library calls natively and fmod in the web build too, and this runs
  // several times a frame. Within int32 range a double's fractional part is exact, so the
  // halfway test is exact.
  auto whole = static_cast<int32_t>(value);
  if (static_cast<double>(whole) > value) --whole;
  const double fraction = value - static_cast<double>(whole);
  const bool up = fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0);
  return up ? whole + 1 : whole;
}

int32_t RoundToInt(float value) { return RoundToInt(static_cast<double>(value)); }

}  // namespace platform
