/*
 * Checks the conversion of numbers to text and the rounding of real numbers to 32-bit integers.
 * Most tests walk a table of values with their exact results, chosen at the edges: ties, limits,
 * signed zero, subnormals and NaN. Where the standard library can convert floating-point numbers
 * itself, random and boundary values are compared with it as well. One test repeats a few
 * conversions under a locale with a decimal comma, because the texts must be the same everywhere.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/NumberText.h"

namespace platform {
namespace {

TEST(NumberText, IntegersArePlainDecimal) {
  // The braces fix the argument type, and so the overload under test. The minimum values matter
  // because their magnitude does not fit the same signed type: negating them before printing would
  // overflow.
  EXPECT_EQ(ToText(int32_t{0}), "0");
  EXPECT_EQ(ToText(int32_t{-1}), "-1");
  EXPECT_EQ(ToText(std::numeric_limits<int32_t>::max()), "2147483647");
  EXPECT_EQ(ToText(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(ToText(std::numeric_limits<int64_t>::max()), "9223372036854775807");
  EXPECT_EQ(ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(ToText(int64_t{1234567}), "1234567");
}

TEST(NumberText, DoublesInGeneralFormatWithFifteenDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  // The value is rounded to 15 significant digits first and the form is chosen afterwards. So 0.1
  // + 0.2, which is really 0.30000000000000004, prints as 0.3, and 999999999999999.9 becomes
  // 1E+15. Plain digits are used from 0.0001 up to below 1E+15, otherwise an exponent of at least
  // two digits.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {43.9, "43.9"},
      {-43.9, "-43.9"},
      {0.1 + 0.2, "0.3"},
      {100, "100"},
      {0.5, "0.5"},
      {1e14, "100000000000000"},
      {1e15, "1E+15"},
      {123456789012345.6, "123456789012346"},
      {999999999999999.9, "1E+15"},            // rounding carries into a new exponent
      {100000000000002.5, "100000000000002"},  // an exact tie goes to even
      {100000000000003.5, "100000000000004"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.5e-7, "1.5E-07"},
      {-2.5e-5, "-2.5E-05"},
      {1e300, "1E+300"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {0.0, "0"},
      {-0.0, "-0"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToText(c.value), c.text) << "for " << c.value;
}

TEST(NumberText, FloatsAsShortestTextThatReadsBack) {
  // Only as many digits as it takes to get the same float back: a third needs eight, while the
  // smallest subnormal, about 1.4E-45, needs one. Size alone does not choose the form: 1e7f is
  // written 1E+07, but the larger 16777216 has eight significant digits and stays plain.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {25.0f, "25"},
      {0.1f, "0.1"},
      {18.5f, "18.5"},
      {0.9f, "0.9"},
      {0.3f, "0.3"},
      {-0.35f, "-0.35"},
      {1.0f / 3.0f, "0.33333334"},
      {1234567.0f, "1234567"},
      {1e7f, "1E+07"},
      {16777216.0f, "16777216"},
      {1e8f, "1E+08"},
      {0.0001f, "0.0001"},
      {1e-5f, "1E-05"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::min(), "1.1754944E-38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToText(c.value), c.text) << "for " << c.value;
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library has floating-point to_chars, our own conversion (the only one the web
// build has) must agree with it on every kind of value: random bit patterns cover subnormals and
// huge exponents, the powers of two cover the lopsided intervals just above them.
TEST(NumberText, AgreesWithTheStandardLibrary) {
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 bits(20240601);
  // An ASSERT inside these lambdas leaves only the lambda, so the loops below carry on after a
  // mismatch.
  auto checkDouble = [](double value) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string expected(buffer, end.ptr);
    // The library writes a small e in the exponent, which is the one difference in spelling for
    // finite values. Its inf and nan have other names in our texts, so they are left out here and
    // covered by the table above.
    for (char& ch : expected) ch = ch == 'e' ? 'E' : ch;
    if (expected.find("inf") != std::string::npos || expected.find("nan") != std::string::npos)
      return;
    ASSERT_EQ(ToText(value), expected) << "bits " << std::hex << [&] {
      uint64_t b;
      std::memcpy(&b, &value, sizeof b);
      return b;
    }();
  };
  auto checkFloat = [](float value) {
    if (!std::isfinite(value)) return;
    const std::string text = ToText(value);
    float back = 0;
    auto parsed = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(parsed.ptr, text.data() + text.size()) << text;
    // Comparing bytes tells -0 from 0, which == would treat as equal.
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text << " does not read back";
    // The same decimal as the library's shortest text, which is both shortest and nearest.
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // The two texts may be laid out differently, such as 25 and 2.5e+01, so they are compared as
    // numbers. Parsing as double keeps apart decimals that would fall on the same float.
    double theirs = 0, ours = 0;
    std::from_chars(buffer, end.ptr, theirs);
    std::from_chars(text.data(), text.data() + text.size(), ours);
    ASSERT_EQ(ours, theirs) << text << " vs " << std::string(buffer, end.ptr);
  };
  for (int i = 0; i < 20000; ++i) {
    uint64_t b = bits();
    double d;
    std::memcpy(&d, &b, sizeof d);
    checkDouble(d);
    // One draw serves twice: all 64 bits form a double and the upper half forms a float.
    uint32_t b32 = static_cast<uint32_t>(b >> 32);
    float f;
    std::memcpy(&f, &b32, sizeof f);
    checkFloat(f);
    // Ordinary amounts with up to three decimals, from 0 to 99999.999, which random bit patterns
    // seldom hit.
    checkDouble(static_cast<double>(static_cast<int64_t>(b % 100000000)) / 1000.0);
  }
  // From the smallest subnormal, 2^-149, to the largest power of two a float holds. Both
  // neighbours are tried, since the gap to the next float changes at a power of two.
  for (int e = -149; e <= 127; ++e) {
    const float power = std::ldexp(1.0f, e);
    checkFloat(power);
    checkFloat(std::nextafter(power, 0.0f));
    checkFloat(std::nextafter(power, std::numeric_limits<float>::infinity()));
  }
}
#endif

// The terminal shell calls setlocale(LC_ALL, ""); a Russian or German locale writes a decimal
// comma through printf and iostreams. Our texts must not change under it.
TEST(NumberText, NoLocaleChangesADigit) {
  // Copied into a string because later setlocale calls may overwrite the text behind the returned
  // pointer.
  const std::string before = setlocale(LC_ALL, nullptr);
  const char* found = nullptr;
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru_RU", "de_DE.UTF-8", "de_DE.utf8",
                           "fr_FR.UTF-8", "fr_FR.utf8", "uk_UA.UTF-8"}) {
    // setlocale returns null for a locale that is not installed. The decimal point is checked as
    // well, because the name alone does not prove that a comma is in use.
    if (setlocale(LC_ALL, name) && std::strcmp(localeconv()->decimal_point, ",") == 0) {
      found = name;
      break;
    }
  }
  if (!found) {
    // A candidate that was installed but has no decimal comma may still be set at this point, so
    // the old locale is put back before skipping.
    setlocale(LC_ALL, before.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // The conversions run while the foreign locale is active, and the old one is restored before the
  // checks, so neither their messages nor later tests are affected.
  const std::string d = ToText(43.9), f = ToText(18.5f), i = ToText(int64_t{-1234567});
  const std::string e = ToText(1e-5);
  setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(d, "43.9") << found;
  EXPECT_EQ(f, "18.5") << found;
  EXPECT_EQ(i, "-1234567") << found;
  EXPECT_EQ(e, "1E-05") << found;
}

TEST(NumberText, RoundToIntHalvesToEvenAndSaturates) {
  const int32_t max = std::numeric_limits<int32_t>::max();
  const int32_t min = std::numeric_limits<int32_t>::min();
  const double inf = std::numeric_limits<double>::infinity();
  // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The limits follow
  // the same rule: 2147483647.5 would round to 2147483648, which does not fit and is held at max,
  // while -2147483647.5 rounds to -2147483648, which is exactly min. NaN becomes 0.
  const struct {
    double value;
    int32_t rounded;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-2.5, -2},
      {-0.5, 0},
      {-1.5, -2},
      {-3.5, -4},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {0.49999999999999994, 0},  // floor(x + 0.5) would give 1
      {2147483646.5, 2147483646},
      {2147483645.5, 2147483646},
      {2147483647.4, max},
      {2147483647.5, max},
      {1e10, max},
      {-2147483647.5, min},
      {-2147483647.4, -2147483647},
      {-3.0, -3},
      {-0.0, 0},
      {-1e-300, 0},
      {0.5000000000000001, 1},
      {-2147483648.5, min},
      {-1e10, min},
      {inf, max},
      {-inf, min},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.value), c.rounded) << "for " << c.value;

  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-0.5f), 0);
  EXPECT_EQ(RoundToInt(0.49999997f), 0);  // floor(x + 0.5f) in float arithmetic gives 1
  EXPECT_EQ(RoundToInt(3e9f), max);
  EXPECT_EQ(RoundToInt(-3e9f), min);
  EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace platform
