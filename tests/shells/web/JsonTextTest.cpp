// The page's reports are written as text directly; they must read exactly as the library would
// print the same values (no indent, UTF-8 kept, broken UTF-8 replaced).
#include <gtest/gtest.h>

#include <limits>

#include "shells/web/JsonText.h"

namespace {

using platform::Json;

TEST(JsonText, PrintsWhatTheLibraryPrints) {
  const Json values[] = {
      "",
      "plain",
      "quote \" and \\ back",
      "\b\f\n\r\t",
      std::string("nul \0 in", 8),
      "\x01\x1f\x7f",
      "Новая жизнь",
      "€ 𝄞 😀",
      "<b>1 500</b> ₽",
      // Broken UTF-8, each as the library replaces it.
      "\xff\xfe broken",
      "cut \xd0",
      "\xc0\xaf overlong",
      "\xed\xa0\x80 surrogate",
      "\xf4\x90\x80\x80 past U+10FFFF",
      "\xe2\x82 short",
      "ok \xd0\xb0\x80 stray",
      true,
      false,
      nullptr,
      0,
      7,
      -7,
      18u,
      std::numeric_limits<int64_t>::min(),
      std::numeric_limits<uint64_t>::max(),
      0.25,
      -0.1,
      1e+30,
      0.7300000190734863,
      Json::array(),
      Json::array({1, "two", Json::array({false})}),
      Json::object(),
      Json{{"b", 1}, {"a", Json{{"inner", "\xff"}}}, {"c", Json::array({0.5, nullptr})}},
  };
  for (const Json& v : values) {
    std::string out;
    web::AppendJson(out, v);
    EXPECT_EQ(out, v.dump(-1, ' ', false, Json::error_handler_t::replace)) << out;
  }
}

}  // namespace
