#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace {

using platform::Json;

struct Part {
  int32_t count = 0;
  std::string label;
  template <class V>
  void visit(V& v) {
    v("count", count);
    v("label", label);
  }
};

// A class with a table of virtual functions before its fields, as every component has.
struct Base {
  virtual ~Base() = default;
  double weight = 0;
};

struct Whole : Base {
  float price = 1;
  std::vector<Part> parts;
  bool open = false;
  template <class V>
  void visit(V& v) {
    v("price", price, platform::Domain::Above(0));
    v("parts", parts);
    v("open", open);
  }
};

bool Read(Whole& w, const std::string& text, std::vector<std::string>& errors) {
  platform::ReadContext ctx;
  ctx.errors = &errors;
  return platform::ReadRecord(w, platform::ParseJson(text), ctx, "w");
}

// The table is made from whichever record is seen first; every other one, wherever it lives
// (on the stack, in a list that has moved), is read and written at its own fields.
TEST(FieldTable, EveryRecordOfATypeIsReadAndWrittenAtItsOwnFields) {
  std::vector<std::string> errors;
  Whole first;
  ASSERT_TRUE(Read(first, R"({"price": 2.5, "parts": [{"count": 1, "label": "a"}]})", errors));
  std::vector<Whole> many(3);
  many.reserve(100);  // moves them: the table made above must still fit
  const char* texts[] = {
      R"({"price": 3, "open": true})",
      R"({"parts": [{"count": 7}, {"label": "z"}], "price": 0.5})",
      R"({})",
  };
  for (size_t i = 0; i < many.size(); ++i) ASSERT_TRUE(Read(many[i], texts[i], errors)) << i;
  EXPECT_TRUE(errors.empty());

  EXPECT_EQ(platform::WriteValue(first).dump(),
            R"({"price":2.5,"parts":[{"count":1,"label":"a"}],"open":false})");
  EXPECT_EQ(platform::WriteValue(many[0]).dump(), R"({"price":3,"parts":[],"open":true})");
  EXPECT_EQ(
      platform::WriteValue(many[1]).dump(),
      R"({"price":0.5,"parts":[{"count":7,"label":""},{"count":0,"label":"z"}],"open":false})");
  EXPECT_EQ(platform::WriteValue(many[2]).dump(), R"({"price":1,"parts":[],"open":false})");
  EXPECT_EQ(many[0].weight, 0) << "a field the list does not name is left alone";

  platform::FieldResult parts = platform::FindMember(many[1], "parts");
  ASSERT_TRUE(parts) << parts.error();
  platform::FieldResult part = (*parts)->Index(0);
  ASSERT_TRUE(part) << part.error();
  platform::FieldResult count = (*part)->Member("count");
  ASSERT_TRUE(count) << count.error();
  EXPECT_TRUE((*count)->Set(Json(9), {}).ok());
  EXPECT_EQ(many[1].parts[0].count, 9);
  EXPECT_EQ(first.parts[0].count, 1);
}

// Faults name the member's path; a refused value (or one outside its domain) keeps the old one.
TEST(FieldTable, AFaultNamesItsPathAndKeepsTheField) {
  std::vector<std::string> errors;
  Whole w;
  EXPECT_FALSE(Read(w, R"({"price": -1, "open": 3, "parts": [{"cuont": 1}], "extra": 0})", errors));
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "w.price: value -1 is outside its domain: above 0",
                        "w.parts[0].cuont: unknown field",
                        "w.open: expected true or false, found the whole number 3",
                        "w.extra: unknown field",
                    }));
  EXPECT_EQ(w.price, 1);
  EXPECT_FALSE(w.open);
}

#if GTEST_HAS_DEATH_TEST
int32_t elsewhere = 0;

struct Stray {
  int32_t own = 0;
  template <class V>
  void visit(V& v) {
    v("own", own);
    v("elsewhere", elsewhere);
  }
};

// A listed field outside the record would be found at the same offset in every other record of
// the type, somewhere else entirely: the program stops the first time the list is walked.
TEST(FieldTableDeathTest, AListedFieldOutsideTheRecordStopsTheProgram) {
  Stray s;
  EXPECT_DEATH(platform::WriteValue(s), "field \"elsewhere\" listed by a record is not one of its");
}
#endif

}  // namespace
