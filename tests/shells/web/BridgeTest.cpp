// The bridge between the game and the page's renderer, on the engine's fixture scenes (runs in
// the web build's unit tests, under node).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "shells/web/Bridge.h"
#include "support/Probe.h"

namespace {

using platform::Json;

app::GameOptions FixtureOptions(const std::string& scene = "WebBridge") {
  app::GameOptions o;
  o.assetsDir = STREETLIFE_TEST_FIXTURES;
  o.memoryPrefs = true;
  o.languageCode = "en";
  o.seed = 3;
  o.firstScene = scene;
  o.startupChecks = false;
  return o;
}

Json Parse(const std::string& report) {
  Json j = platform::ParseJson(report);
  EXPECT_FALSE(j.is_discarded()) << report;
  return j;
}

// Every object of a full report by id, children included (a deferred window has none).
std::map<std::string, Json> ById(const Json& report) {
  std::map<std::string, Json> out;
  auto walk = [&](auto& self, const Json& o) -> void {
    out[o["id"].get<std::string>()] = o;
    if (o.contains("children"))
      for (const Json& c : o["children"]) self(self, c);
  };
  for (const Json& r : report["roots"]) walk(walk, r);
  return out;
}

uint32_t HandleOf(const Json& report, const std::string& id) {
  return ById(report).at(id)["h"].get<uint32_t>();
}

struct BridgeTest : ::testing::Test {
  web::Bridge bridge{FixtureOptions()};
  Json tree;
  void SetUp() override {
    ASSERT_EQ(bridge.startupError(), "");
    tree = Parse(bridge.Frame(0));
    ASSERT_TRUE(tree["full"].get<bool>());
  }
  platform::Object* Find(const std::string& id) { return bridge.game()->runtime().FindObject(id); }
};

TEST_F(BridgeTest, TheWholeTreeFirstThenNothingWhileIdle) {
  std::map<std::string, Json> all = ById(tree);
  // Handles number the objects in tree order, so a press can name one without a lookup.
  std::vector<uint32_t> handles;
  for (auto& [id, o] : all) handles.push_back(o["h"].get<uint32_t>());
  std::sort(handles.begin(), handles.end());
  for (size_t i = 0; i < handles.size(); ++i) EXPECT_EQ(handles[i], i);
  EXPECT_EQ(tree["roots"][0]["id"], "screen");

  const Json& money = all.at("money");
  EXPECT_EQ(money["label"], "Roubles");
  EXPECT_EQ(money["style"], "money");
  EXPECT_EQ(all.at("open")["text"], "Hello");  // the label's key, looked up
  EXPECT_TRUE(all.at("open")["tap"].get<bool>());
  EXPECT_FALSE(all.at("off")["enabled"].get<bool>());
  EXPECT_FALSE(all.at("panel")["shown"].get<bool>());
  EXPECT_TRUE(all.at("close")["closes"].get<bool>());  // it hides the window it sits in
  EXPECT_FALSE(all.at("open").contains("closes"));     // it shows one
  EXPECT_TRUE(all.at("lever")["tap"].get<bool>());
  EXPECT_EQ(all.at("age")["min"], 18);
  EXPECT_TRUE(all.at("age")["whole"].get<bool>());
  EXPECT_EQ(all.at("health")["percent"], "1%");  // 0.4 % is not empty: it never reads 0%

  for (int i = 0; i < 5; ++i) EXPECT_EQ(bridge.Frame(1.0 / 60), "") << "frame " << i;
}

TEST_F(BridgeTest, OnlyTheObjectsThatChangedAreReported) {
  ASSERT_EQ(bridge.Press(bridge.generation(), HandleOf(tree, "open")), "");
  Json r = Parse(bridge.Frame(1.0 / 60));
  EXPECT_FALSE(r["full"].get<bool>());
  ASSERT_EQ(r["objects"].size(), 1u) << r.dump();
  EXPECT_EQ(r["objects"][0]["id"], "panel");
  EXPECT_EQ(r["objects"][0]["h"], HandleOf(tree, "panel"));
  EXPECT_TRUE(r["objects"][0]["shown"].get<bool>());
  EXPECT_FALSE(r["objects"][0].contains("children"));

  // Writes that change nothing are not changes; two that do are reported once each.
  Find("money")->SetText("0");
  EXPECT_EQ(bridge.Frame(1.0 / 60), "");
  Find("money")->SetText("1 500");
  Find("health")->SetFillAmount(0.5f);
  Find("health")->SetFillAmount(0.25f);
  r = Parse(bridge.Frame(1.0 / 60));
  ASSERT_EQ(r["objects"].size(), 2u) << r.dump();
  EXPECT_EQ(r["objects"][0]["text"], "1 500");
  EXPECT_EQ(r["objects"][1]["percent"], "25%");
  EXPECT_EQ(bridge.Frame(1.0 / 60), "");

  // The slider stores whole years and tells its binding the stored value.
  ASSERT_EQ(bridge.Slide(bridge.generation(), HandleOf(tree, "age"), 24.6), "");
  r = Parse(bridge.Report());
  ASSERT_EQ(r["objects"].size(), 1u);
  EXPECT_EQ(r["objects"][0]["value"], 25);
  EXPECT_EQ(r["objects"][0]["valueText"], "25");
}

TEST_F(BridgeTest, PressesThatCannotReachTheirObjectAreRefused) {
  const uint32_t gen = bridge.generation();
  struct Case {
    uint32_t generation, handle;
    const char* why;
  } cases[] = {
      {gen + 1, HandleOf(tree, "bump"), "the screen has changed"},
      {gen, 100000, "no object with handle 100000"},
      {gen, HandleOf(tree, "off"), "is disabled"},
      {gen, HandleOf(tree, "close"), "is hidden"},  // its window is closed
  };
  for (const Case& c : cases)
    EXPECT_NE(bridge.Press(c.generation, c.handle).find(c.why), std::string::npos) << c.why;
  EXPECT_NE(bridge.Slide(gen, HandleOf(tree, "age"), std::nan("")).find("not a number"),
            std::string::npos);
  EXPECT_EQ(bridge.Frame(1.0 / 60), "");  // nothing of it changed the screen

  // A tree from before a scene change is gone: its handles reach nothing.
  auto* probe =
      dynamic_cast<probe::Probe*>(bridge.game()->runtime().scene()->FindComponent("probe"));
  ASSERT_NE(probe, nullptr);
  probe->Go("WebBridge");
  Json next = Parse(bridge.Frame(1.0 / 60));
  EXPECT_TRUE(next["full"].get<bool>());
  EXPECT_EQ(next["gen"], gen + 1);
  EXPECT_NE(bridge.Press(gen, HandleOf(tree, "bump")).find("the screen has changed"),
            std::string::npos);
  EXPECT_EQ(bridge.Press(gen + 1, HandleOf(next, "bump")), "");
}

TEST_F(BridgeTest, ObjectsAddedOrKeptAcrossScenesRebuildTheTree) {
  Find("screen")->AddChild(std::make_unique<platform::Object>("late", "text"));
  Json r = Parse(bridge.Frame(1.0 / 60));
  EXPECT_TRUE(r["full"].get<bool>());
  EXPECT_EQ(ById(r).count("late"), 1u);

  // Kept across scenes: it leaves the scene's roots for the kept ones, after the scene's, without
  // any object changing.
  bridge.game()->runtime().DontDestroyOnLoad(Find("screen"));
  r = Parse(bridge.Frame(1.0 / 60));
  EXPECT_TRUE(r["full"].get<bool>());
  std::vector<std::string> roots;
  for (const Json& root : r["roots"]) roots.push_back(root["id"]);
  // The advertising service's own tree comes last: drawn over everything.
  EXPECT_EQ(roots, (std::vector<std::string>{"panel", "screen", "adLayer"}));
}

TEST_F(BridgeTest, AFrameAdvancesTheGameByItsTimeWithinLimits) {
  struct Case {
    double seconds;
    float expected;
  } cases[] = {
      {0.016, 0.016f},
      {3600, static_cast<float>(web::Bridge::kMaxFrameSeconds)},  // back after an hour away
      {-1, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) {
    bridge.Frame(c.seconds);
    EXPECT_FLOAT_EQ(bridge.game()->services().clock().deltaTime, c.expected) << c.seconds;
  }
}

TEST_F(BridgeTest, BrokenTextIsReportedNotThrown) {
  Find("money")->SetText("\xff\xfe broken");
  Json r = Parse(bridge.Frame(1.0 / 60));
  ASSERT_EQ(r["objects"].size(), 1u);
  EXPECT_EQ(r["objects"][0]["text"], "\xEF\xBF\xBD\xEF\xBF\xBD broken");  // U+FFFD twice
}

TEST_F(BridgeTest, ASceneThatFailsToLoadIsANoticeAndTheGameGoesOn) {
  auto* probe =
      dynamic_cast<probe::Probe*>(bridge.game()->runtime().scene()->FindComponent("probe"));
  probe->Go("BadJson");
  Json r = Parse(bridge.Frame(1.0 / 60));
  ASSERT_TRUE(r.contains("notice")) << r.dump();
  EXPECT_NE(r["notice"]["error"].get<std::string>().find("BadJson.json"), std::string::npos);
  EXPECT_EQ(bridge.game()->runtime().scene()->name, "WebBridge");
  EXPECT_EQ(bridge.Press(bridge.generation(), HandleOf(tree, "bump")), "");
}

TEST_F(BridgeTest, QuittingRunsTheQuitOnceAndEndsInput) {
  auto* probe =
      dynamic_cast<probe::Probe*>(bridge.game()->runtime().scene()->FindComponent("probe"));
  bridge.Pause(true);
  bridge.Focus(false);
  bridge.Quit();
  bridge.Quit();
  EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), "Quit"), 1);
  EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), "Pause"), 1);
  EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), "Blur"), 1);
  Json r = Parse(bridge.Frame(1.0 / 60));
  EXPECT_TRUE(r["notice"]["quit"].get<bool>());
  EXPECT_EQ(bridge.Press(bridge.generation(), HandleOf(tree, "bump")), "the game is closed");
  size_t updates = std::count(probe->events.begin(), probe->events.end(), "Update");
  bridge.Frame(1.0 / 60);
  EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), "Update"), updates);
}

// An object's description without its handles, which depend on when it was described.
Json WithoutHandles(Json o) {
  o.erase("h");
  if (o.contains("children"))
    for (Json& c : o["children"]) c = WithoutHandles(c);
  return o;
}

TEST(BridgeDeferred, AClosedWindowIsDescribedWhenFirstShownAsAWholeTreeWouldHaveIt) {
  // Two games side by side, played alike: one reports closed windows later, one whole.
  web::Bridge later{FixtureOptions()}, whole{FixtureOptions()};
  later.DeferHiddenWindows(true);
  const Json tree = Parse(later.Frame(0));
  const Json wholeTree = Parse(whole.Frame(0));
  const uint32_t gen = later.generation();
  const Json panel = ById(tree).at("panel");
  EXPECT_TRUE(panel["deferred"].get<bool>());
  EXPECT_FALSE(panel.contains("children"));
  EXPECT_EQ(ById(tree).count("close"), 0u);
  EXPECT_EQ(ById(tree).at("screen").count("deferred"), 0u);  // only windows that are not open
  const uint32_t panelHandle = panel["h"].get<uint32_t>();
  EXPECT_EQ(later.Expand(gen + 1, panelHandle), "");           // a stale tree
  EXPECT_EQ(later.Expand(gen, HandleOf(tree, "screen")), "");  // not deferred
  EXPECT_EQ(later.Expand(gen, 100000), "");                    // no such handle

  // Many frames of changes inside the closed window, a child added among them: in the deferring
  // game none of it is news, and none rebuilds the tree.
  for (web::Bridge* b : {&later, &whole}) {
    auto find = [&](const char* id) { return b->game()->runtime().FindObject(id); };
    for (int i = 0; i < 40; ++i) {
      find("close")->SetText("Close " + std::to_string(i));
      find("close")->SetInteractable(i % 2 == 0);
      find("lever")->SetEulerZ(static_cast<float>(i) * 2.5f);
      if (i == 20) find("panel")->AddChild(std::make_unique<platform::Object>("note", "text"));
      if (i > 20) find("note")->SetText("note " + std::to_string(i));
      const std::string report = b->Frame(1.0 / 60);
      if (b != &later || report.empty()) continue;
      // A child added changes the window itself: at most the window, never what is in it.
      const Json r = Parse(report);
      EXPECT_FALSE(r["full"].get<bool>()) << "frame " << i;
      for (const Json& o : r["objects"]) EXPECT_EQ(o["id"], "panel") << "frame " << i;
    }
  }
  // The window's own facets are reported: it opens.
  ASSERT_EQ(later.Press(gen, HandleOf(tree, "open")), "");
  ASSERT_EQ(whole.Press(whole.generation(), HandleOf(wholeTree, "open")), "");
  Json r = Parse(later.Frame(1.0 / 60));
  ASSERT_EQ(r["objects"].size(), 1u) << r.dump();
  EXPECT_EQ(r["objects"][0]["id"], "panel");
  EXPECT_TRUE(r["objects"][0]["shown"].get<bool>());
  EXPECT_FALSE(r["full"].get<bool>());
  whole.Frame(1.0 / 60);

  const Json expanded = Parse(later.Expand(gen, panelHandle));
  EXPECT_EQ(later.Expand(gen, panelHandle), "");  // described once
  // Exactly what the whole tree says of it, handles aside.
  whole.game()->runtime().FindObject("screen")->AddChild(
      std::make_unique<platform::Object>("late", "text"));
  const Json rebuilt = Parse(whole.Frame(1.0 / 60));
  ASSERT_TRUE(rebuilt["full"].get<bool>());
  EXPECT_EQ(WithoutHandles(expanded).dump(), WithoutHandles(ById(rebuilt).at("panel")).dump());
  std::map<std::string, uint32_t> inside;
  for (const Json& c : expanded["children"])
    inside[c["id"].get<std::string>()] = c["h"].get<uint32_t>();
  EXPECT_EQ(inside.count("note"), 1u);  // added while it was closed

  // From then on what changes inside it is reported, and its objects answer presses.
  const uint32_t close = inside.at("close");
  later.game()->runtime().FindObject("close")->SetInteractable(true);
  r = Parse(later.Frame(1.0 / 60));
  ASSERT_EQ(r["objects"].size(), 1u) << r.dump();
  EXPECT_EQ(r["objects"][0]["h"], close);
  ASSERT_EQ(later.Press(gen, close), "");
  r = Parse(later.Frame(1.0 / 60));
  ASSERT_EQ(r["objects"].size(), 1u) << r.dump();
  EXPECT_FALSE(r["objects"][0]["shown"].get<bool>());
}

// A store whose saves fail until told otherwise, as a full localStorage does.
class FailingStore : public platform::MemoryPrefsStore {
 public:
  bool fail = true;
  std::string error = "QuotaExceededError: the quota has been exceeded";
  platform::SaveFault fault = platform::SaveFault::None;
  bool Save() override {
    lastError_ = fail ? error : "";
    saveFault_ = fail ? fault : platform::SaveFault::None;
    return !fail;
  }
};

std::unique_ptr<web::Bridge> BridgeOn(std::unique_ptr<FailingStore> store) {
  app::GameOptions o = FixtureOptions();
  o.prefs = std::move(store);
  return std::make_unique<web::Bridge>(std::move(o));
}

TEST(BridgeNotices, AFailedSaveIsShownUntilASaveWorks) {
  auto store = std::make_unique<FailingStore>();
  FailingStore* s = store.get();
  std::unique_ptr<web::Bridge> on = BridgeOn(std::move(store));
  web::Bridge& bridge = *on;
  Json first = Parse(bridge.Frame(0));
  EXPECT_EQ(first["notice"]["save"], "");

  s->Save();
  Json r = Parse(bridge.Frame(1.0 / 60));
  std::string text = r["notice"]["save"].get<std::string>();
  EXPECT_NE(text.find("could not be saved"), std::string::npos) << text;
  EXPECT_NE(text.find("QuotaExceededError"), std::string::npos) << text;
  EXPECT_EQ(bridge.Frame(1.0 / 60), "");  // told once, not every frame

  s->fail = false;
  s->Save();
  r = Parse(bridge.Frame(1.0 / 60));
  EXPECT_EQ(r["notice"]["save"], "");
}

// The browser's full storage as the web store reports it: the notice is the game's own words,
// with the browser's name for the error beside them and none of the store's English sentence.
TEST(BridgeNotices, AFullStorageIsToldInTheGamesWords) {
  auto store = std::make_unique<FailingStore>();
  FailingStore* s = store.get();
  s->error =
      "the browser's storage refused to save (QuotaExceededError: The quota has been exceeded.)";
  s->fault = platform::SaveFault::NoSpace;
  std::unique_ptr<web::Bridge> on = BridgeOn(std::move(store));
  web::Bridge& bridge = *on;
  Parse(bridge.Frame(0));
  s->Save();
  const std::string text = Parse(bridge.Frame(1.0 / 60))["notice"]["save"].get<std::string>();
  EXPECT_EQ(text.rfind("The game could not be saved: ", 0), 0u) << text;
  EXPECT_EQ(text.find("refused"), std::string::npos) << text;
  EXPECT_EQ(text.find("quota has been"), std::string::npos) << text;
  const std::string tag = " (QuotaExceededError)";
  ASSERT_GT(text.size(), tag.size()) << text;
  EXPECT_EQ(text.substr(text.size() - tag.size()), tag) << text;
}

TEST(BridgeNotices, AGameThatCannotStartKeepsTheReason) {
  web::Bridge bridge(FixtureOptions("BadJson"));
  EXPECT_FALSE(bridge.running());
  EXPECT_NE(bridge.startupError().find("BadJson.json"), std::string::npos);
  EXPECT_EQ(bridge.Frame(1.0 / 60), "");
  EXPECT_EQ(bridge.Press(1, 0), "the game is not running");
  bridge.Pause(true);
  bridge.Quit();
}

}  // namespace
