#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

enum class Colour : int8_t { Red = -1, Green = 1 };

// A field of every type a record can hold.
struct Odd {
  int32_t small = 0;
  int64_t wide = 0;
  uint64_t word = 0;
  float fill = 0.5f;
  double precise = 0;
  bool open = false;
  Colour colour = Colour::Green;
  std::string name;
  std::vector<std::string> notes;
  std::vector<Part> items;
  std::vector<std::vector<int32_t>> grid;
  float price = 1;
  template <class V>
  void visit(V& v) {
    v("small", small);
    v("wide", wide);
    v("word", word);
    v("fill", fill);
    v("precise", precise);
    v("open", open);
    v("colour", colour);
    v("name", name);
    v("notes", notes);
    v("items", items);
    v("grid", grid);
    v("price", price, platform::Domain::Above(0));
  }
};

std::vector<Odd> OddRecords() {
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  constexpr float kNoFloat = std::numeric_limits<float>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<Odd> records(12);
  records[1] = {std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int64_t>::min(),
                0,
                -0.0f,
                -0.0,
                true,
                Colour::Red,
                "",
                {""},
                {{}},
                {{}},
                0.1f};
  records[2] = {std::numeric_limits<int32_t>::max(),
                std::numeric_limits<int64_t>::max(),
                std::numeric_limits<uint64_t>::max(),
                3.0e38f,
                1e300,
                false,
                static_cast<Colour>(7),
                "Привет, 世界 😀",
                {"a", "ё", "𝄞"},
                {{-5, "z"}},
                {{1, -2}, {}, {3}},
                16777216.0f};
  records[3] = {-1,
                -1,
                1,
                1e-7f,
                5e-324,
                false,
                Colour::Green,
                std::string("quote \" backslash \\ slash / \b\f\n\r\t \x01\x1f\x7f end"),
                {"\"", "\\", "\n"},
                {{0, "tab\there"}, {1, ""}},
                {},
                1e7f};
  records[4] = {0, 0, 0, 1.4e-45f, 0.1, true, Colour::Green, "0", {}, {}, {}, 123456.7f};
  records[5] = {0, 0, 0, kNoFloat, std::nan(""), false, Colour::Green, "", {}, {}, {}, 3.4e-38f};
  records[6] = {0, 0, 0, -kFloatMax, -kInfinity, false, Colour::Green, "", {}, {}, {}, 0.3f};
  records[7] = {7, 8, 9, 25.0f, 43.9, false, Colour::Green, " lead and trail ", {}, {}, {}, 2.5f};
  records[8] = {0, 0, 0, 0.0001f, 1e15, false, Colour::Green, "", {}, {}, {}, 1e-5f};
  records[9] = {0,
                0,
                0,
                9.999999e14f,
                123456789012345680.0,
                false,
                Colour::Green,
                std::string("nul \0 inside", 12),
                {},
                {},
                {},
                0.99999994f};
  records[10] = {0, 0, 0, 1e10f, -1e-300, false, Colour::Green, "", {}, {}, {}, 65504.0f};
  records[11] = {0, 0, 0, -3.0f, 2.0, false, Colour::Green, "\u00a0\u2028", {}, {}, {}, 7.0f};
  return records;
}

// The writer's text is the tree's, to the byte, for every kind of value.
TEST(RecordText, WritesWhatTheTreeWrites) {
  const std::vector<Odd> records = OddRecords();
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(platform::WriteText(records[i]), platform::WriteValue(records[i]).dump()) << i;

  // A text that is not UTF-8 is refused by both, alike.
  Odd bad;
  bad.notes = {"ok", "\xC3("};
  EXPECT_THROW((void)platform::WriteValue(bad).dump(), Json::type_error);
  EXPECT_THROW((void)platform::WriteText(bad), Json::type_error);
}

struct Reading {
  std::vector<std::string> errors;
  std::string notJson;
  bool ok = false;
  std::string record;  // as written, when read
};

Reading ByTree(const std::string& text) {
  Reading r;
  platform::ReadContext ctx;
  ctx.errors = &r.errors;
  const Json json = platform::ParseJson(text, &r.notJson);
  Odd odd;
  if (!json.is_discarded()) r.ok = platform::ReadRecord(odd, json, ctx, "odd");
  r.record = platform::WriteValue(odd).dump();
  return r;
}

Reading ByText(const std::string& text) {
  Reading r;
  platform::ReadContext ctx;
  ctx.errors = &r.errors;
  Odd odd;
  r.ok = platform::ReadRecordText(odd, text, ctx, "odd", r.notJson);
  r.record = platform::WriteValue(odd).dump();
  return r;
}

// Whatever the text, reading it straight gives what the tree gives: the record, or the very
// faults (not JSON, unknown members, wrong types, domains). Only texts of the writer's shape are
// read without the tree.
TEST(RecordText, ReadsWhatTheTreeReadsAndLeavesTheRestToIt) {
  struct Case {
    std::string text;
    bool plain;  // read without the tree
  };
  std::vector<Case> cases = {
      {"{}", true},
      {" \t\r\n{ \"small\" : 3 ,\n \"name\":\"x\" } \n", true},
      {R"({"word": 18446744073709551615, "wide": -9223372036854775808})", false},  // order
      {R"({"wide": -9223372036854775808, "word": 18446744073709551615})", true},
      {R"({"small": -0, "fill": -0, "precise": -0.0})", true},
      {R"({"fill": 1E+07, "precise": 2.5e-3, "price": 1e0})", true},
      {R"({"fill": 3, "precise": -12})", true},
      {R"({"name": "a\"b\\c\/d\be\ff\ng\rh\ti"})", true},
      {R"({"items": [{"label": "x"}, {}, {"count": 2}], "grid": [[], [1, 2]]})", true},
      {R"({"notes": []})", true},
      {"{\"name\": \"\xD0\x81\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF\"}", true},
      // Left to the tree: it reads these …
      {R"({"name": "\u0041\u00e9"})", false},
      {R"({"small": 1, "small": 2})", false},
      {R"({"name": "x", "small": 1})", false},
      {"\xEF\xBB\xBF{\"small\": 1}", false},
      {R"({"word": 18446744073709551616})", false},
      {R"({"fill": 100000000000000000000})", false},
      {R"({"precise": 1.00000000000000000000000000000000000000000000000000000000000000001})",
       false},
      // … and says what is wrong with these.
      {R"({"small": 1.0})", false},
      {R"({"small": 2147483648})", false},
      {R"({"small": -2147483649})", false},
      {R"({"word": -0})", false},
      {R"({"word": -1})", false},
      {R"({"colour": 128})", false},
      {R"({"precise": 1e400})", false},
      {R"({"fill": 1e39})", false},
      {R"({"price": 0})", false},
      {R"({"price": -1.5})", false},
      {R"({"open": 1})", false},
      {R"({"open": nul})", false},
      {R"({"name": 5})", false},
      {R"({"name": {"key": "Menu.Title"}})", false},
      {R"({"notes": "x"})", false},
      {R"({"notes": [1]})", false},
      {R"({"items": [{"count": 1, "cuont": 2}]})", false},
      {R"({"extra": 1, "more": 2})", false},
      {R"({"small": 01})", false},
      {R"({"small": 1.})", false},
      {R"({"small": -})", false},
      {R"({"small": +1})", false},
      {R"({"small": 1,})", false},
      {R"({"small" 1})", false},
      {R"({"small": 1} x)", false},
      {R"({"small": 1}{})", false},
      {R"([])", false},
      {R"("odd")", false},
      {"", false},
      {"   ", false},
      {R"({"name": "unterminated)", false},
      {"{\"name\": \"tab\there\"}", false},
      {"{\"name\": \"\xC3(\"}", false},
      {"{\"name\": \"\xC0\xAF\"}", false},
      {"{\"name\": \"\xED\xA0\x80\"}", false},
      {"{\"name\": \"\xF4\x90\x80\x80\"}", false},
      {"{\"name\": \"\xE2\x82\"}", false},
      {R"({"name": "\x"})", false},
      {std::string(300, '[') + std::string(300, ']'), false},
  };
  for (const Odd& odd : OddRecords()) {
    const std::string text = platform::WriteText(odd);
    // The NaN and the infinities are written as null, which no number field reads; a control
    // character is written as an escape \u, left to the tree.
    cases.push_back(
        {text, text.find("null") == std::string::npos && text.find("\\u") == std::string::npos});
  }

  for (const Case& c : cases) {
    const Reading tree = ByTree(c.text);
    const Reading text = ByText(c.text);
    EXPECT_EQ(text.ok, tree.ok) << c.text;
    EXPECT_EQ(text.errors, tree.errors) << c.text;
    EXPECT_EQ(text.notJson, tree.notJson) << c.text;
    if (tree.ok) {
      EXPECT_EQ(text.record, tree.record) << c.text;
    }
    Odd plain;
    EXPECT_EQ(platform::ReadPlainText(plain, c.text), c.plain) << c.text;
  }
}

struct Still : platform::Component {
  template <class V>
  void visit(V&) {}
};
struct Ticking : platform::Component {
  void Update() override {}
  template <class V>
  void visit(V&) {}
};
struct TicksAsItsBaseDoes : Ticking {};

// The runtime calls each frame only the components whose class has a step of its own: one
// declared by the class or by a class between it and the engine's.
TEST(TypeInfo, SaysWhichClassesHaveAPerFrameStep) {
  EXPECT_FALSE(platform::MakeTypeInfo<Still>("Still").steps);
  EXPECT_TRUE(platform::MakeTypeInfo<Ticking>("Ticking").steps);
  EXPECT_TRUE(platform::MakeTypeInfo<TicksAsItsBaseDoes>("TicksAsItsBaseDoes").steps);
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
