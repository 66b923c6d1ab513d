/*
 * Checks how JSON scene files become running scenes and how faulty ones are refused. Some tests
 * drive a console: a component's Go asks for a scene, the next frame carries the load out, and the
 * answer to that frame holds the faults. Others call platform::BuildScene on texts held in
 * MemoryAssets and read either the list of errors or the built objects. The last test compares two
 * whole games by their dumps.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "support/GameConsole.h"
#include "support/Probe.h"

namespace {

using support::Cmd;

// Each broken fixture is refused whole, with the file and the path of its fault.
TEST(SceneLoader, RefusesABrokenSceneNamingFileAndPath) {
  // List places in a path count from 0. The duplicate id sits on a first child, which has no
  // earlier sibling, so ids must differ across the tree and not just within one list. 3000000000
  // is a whole number but above 2147483647, the most a signed 32-bit integer holds, hence a fault
  // of range and not of type.
  struct Case {
    const char* scene;
    const char* message;
  } cases[] = {
      {"BadType", "BadType.json: components[0].type: unknown component type \"Nope\""},
      {"BadField", "BadField.json: components[0].fields.cuont: unknown field"},
      {"BadValue",
       "BadValue.json: components[0].fields.count: expected a whole number, found the string "
       "\"three\""},
      {"BadRange", "BadRange.json: components[0].fields.count: value 3000000000 is out of range"},
      {"BadReference",
       "BadReference.json: components[0].fields.buttons[0]: no object \"#nothere\""},
      {"BadDuplicate", "BadDuplicate.json: objects[1].children[0].id: duplicate object id \"a\""},
      {"BadOperation",
       "BadOperation.json: objects[0].onClick[0].call: component \"Probe\" has no operation "
       "\"Nothing\""},
      {"BadArgument",
       "BadArgument.json: objects[0].onClick[0].arg: Probe.Add takes a whole number, found the "
       "string \"ten\""},
      {"BadJson", "BadJson.json: not valid JSON"},
      {"Missing", "Missing.json: scene file not found"},
  };
  // One console serves all the cases: a refused scene leaves Probe running, so its component first
  // can still ask for the next one.
  auto c = support::FixtureConsole();
  for (const Case& k : cases) {
    // Asking succeeds even for a scene without a file; the fault comes out with the frame that
    // carries the load out.
    EXPECT_EQ(Cmd(*c, std::string("call first.Go \"") + k.scene + "\""), "ok");
    EXPECT_EQ(Cmd(*c, "frames 1"), std::string("error: ") + k.message) << k.scene;
    EXPECT_EQ(Cmd(*c, "scene"), "\"Probe\"") << "the running scene stays";
  }
}

TEST(SceneLoader, ReportsEveryFaultOfAFileAtOnce) {
  auto c = support::FixtureConsole();
  EXPECT_EQ(Cmd(*c, "call first.Go \"BadMany\""), "ok");
  std::string answer = Cmd(*c, "frames 1");
  // Only the paths are looked for, not wording or order: reading must go on past the first fault,
  // through both components and objects.
  EXPECT_NE(answer.find("components[0].fields.count"), std::string::npos) << answer;
  EXPECT_NE(answer.find("components[0].fields.label"), std::string::npos) << answer;
  EXPECT_NE(answer.find("objects[0].kind"), std::string::npos) << answer;
}

TEST(SceneLoader, IncludedFilesHangTheirObjectsUnderTheScenes) {
  auto c = support::FixtureConsole("Other");
  EXPECT_EQ(Cmd(*c, "get partner.box.text"), "\"from the part\"");
  EXPECT_EQ(Cmd(*c, "get partner.other"), "\"solo\"");
  // Hiding #statusBox hides #extra only if #extra hangs below it in the tree instead of standing
  // beside it.
  EXPECT_EQ(Cmd(*c, "call #statusBox.SetActive false"), "ok");
  EXPECT_EQ(Cmd(*c, "get #extra.shownInHierarchy"), "false");
}

TEST(SceneLoader, ALoadTakesEffectAtTheEndOfTheFrame) {
  auto c = support::FixtureConsole();
  // The list of destroyed probes is not tied to a console, so names left by earlier tests must go
  // before the exact comparison below.
  probe::Destroyed().clear();
  auto* first = static_cast<probe::Probe*>(c->game().runtime().scene()->FindComponent("first"));
  // The shared pointer keeps the component alive once its scene is gone; the raw pointer must not
  // be used after the load.
  std::shared_ptr<probe::Probe> keep = first->Self<probe::Probe>();
  EXPECT_EQ(Cmd(*c, "call first.Go \"Other\""), "ok");
  EXPECT_EQ(Cmd(*c, "scene"), "\"Probe\"");
  EXPECT_EQ(Cmd(*c, "frames 1"), "ok");
  EXPECT_EQ(keep->events.back(), "Update") << "the old scene ran its whole last frame";
  EXPECT_EQ(Cmd(*c, "scene"), "\"Other\"");
  EXPECT_EQ(probe::Destroyed(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(keep->label, "Bye") << "a component held by its class outlives its scene";
  // The scene is asked for again because the load put a new one in place. Awake comes with the
  // load, Start and Update with the next frame.
  auto* solo = static_cast<probe::Probe*>(c->game().runtime().scene()->FindComponent("solo"));
  EXPECT_EQ(solo->events, (std::vector<std::string>{"Awake"})) << "created, not yet started";
  EXPECT_EQ(Cmd(*c, "frames 1"), "ok");
  EXPECT_EQ(solo->events, (std::vector<std::string>{"Awake", "Start", "Update"}));
}

}  // namespace

namespace {

TEST(SceneLoader, AKeptObjectOutlivesItsScene) {
  auto c = support::FixtureConsole();
  app::Runtime& rt = c->game().runtime();
  rt.DontDestroyOnLoad(rt.FindObject("keep"));
  rt.DontDestroyOnLoad(rt.FindObject("inner"));  // not a root object: stays with its scene
  EXPECT_EQ(support::Cmd(*c, "call first.Go \"Other\""), "ok");
  EXPECT_EQ(support::Cmd(*c, "frames 1"), "ok");
  EXPECT_EQ(support::Cmd(*c, "get #keep.shown"), "true");
  EXPECT_EQ(support::Cmd(*c, "get #inner.shown"), "error: no object \"#inner\"");
  // Going back builds Probe anew, with a #keep of its own, while the kept one still stands;
  // marking both must not leave two.
  EXPECT_EQ(support::Cmd(*c, "call solo.Go \"Probe\""), "ok");
  EXPECT_EQ(support::Cmd(*c, "frames 1"), "ok");
  rt.DontDestroyOnLoad(rt.FindObject("keep"));  // the scene's own copy: the first kept stays
  EXPECT_EQ(rt.persistent().size(), 1u);
}

// An object's faults come in one order whatever the order of its members: its unknown keys as
// the file lists them, then its id, kind, range, facets (in the facet table's order), keys and
// bindings.
TEST(SceneLoader, NamesEveryFaultOfAnObjectInOneOrder) {
  // In the first case zeta, alpha and confirm lead in file order, though known keys stand between
  // them. An id that is not a string ends the check of its object, so the third case says nothing
  // of the kind "nope". A duplicate id does not end it: the last child clashes with its parent "p"
  // and still has its confirmKey reported.
  const struct {
    const char* object;
    std::vector<std::string> errors;
  } kCases[] = {
      {R"({"zeta": 1, "color": [1, 2], "text": 3, "id": "a", "shown": "yes", "kind": "box",
           "onChange": [], "textKey": "k.none", "alpha": 2, "min": "low", "confirm": "sure?"})",
       {"T.json: objects[0].zeta: unknown key", "T.json: objects[0].alpha: unknown key",
        "T.json: objects[0].confirm: unknown key",
        "T.json: objects[0].kind: unknown kind \"box\" (panel, text, image, button, slider, group)",
        "T.json: objects[0].min: expected a number, found the string \"low\"",
        "T.json: objects[0].shown: expected true or false, found the string \"yes\"",
        "T.json: objects[0].text: expected a string, found the whole number 3",
        "T.json: objects[0].color: expected [r, g, b, a]",
        "T.json: objects[0].textKey: no key k.none",
        "T.json: objects[0].onChange: only a slider or an input has onChange"}},
      {R"({"kind": "text", "bogus": 1})",
       {"T.json: objects[0].bogus: unknown key", "T.json: objects[0]: object without an id"}},
      {R"({"id": 7, "kind": "nope"})",
       {"T.json: objects[0].id: expected a string, found the whole number 7"}},
      {R"({"id": "s", "kind": "slider", "wholeNumbers": 1, "max": [], "labelKey": "k.none",
           "children": {}})",
       {"T.json: objects[0].max: expected a number, found a list",
        "T.json: objects[0].wholeNumbers: expected true or false, found the whole number 1",
        "T.json: objects[0].labelKey: no key k.none",
        "T.json: objects[0].children: expected a list"}},
      {R"({"id": "p", "children": [{"id": "c", "x": "left"}, {"id": "p", "confirmKey": "k.none"}]})",
       {"T.json: objects[0].children[0].x: expected a number, found the string \"left\"",
        "T.json: objects[0].children[1].id: duplicate object id \"p\"",
        "T.json: objects[0].children[1].confirmKey: no key k.none"}},
  };
  for (const auto& k : kCases) {
    platform::MemoryAssets assets;
    assets.Add("scenes/T.json", std::string(R"({"objects": [)") + k.object + "]}");
    platform::SceneSource source;
    source.assets = &assets;
    // On failure out carries the words of the fault, which end up after the path of the key. The
    // comma operator fills out first, then gives false as the result.
    source.lookupKey = [](const std::string& key, std::string& out) {
      return out = "no key " + key, false;
    };
    const auto built = platform::BuildScene("T", source);
    // A build that succeeds counts as an empty list, so errors() is asked only of a failed one.
    EXPECT_EQ(built.ok() ? std::vector<std::string>{} : built.errors(), k.errors) << k.object;
  }
}

// A slider's value is read within its range, and a label's key gives its text, whichever of them
// the file lists first.
TEST(SceneLoader, AnObjectsMembersTakeEffectInOneOrder) {
  platform::MemoryAssets assets;
  // The value 4 stands before max 5 and min 2, so taking members in file order would meet a range
  // not yet read. The second object has both text and textKey, and the key's text wins.
  assets.Add("scenes/T.json", R"({"objects": [
      {"id": "s", "kind": "slider", "value": 4, "max": 5, "min": 2, "wholeNumbers": true},
      {"text": "plain", "textKey": "k.title", "id": "t", "kind": "text"}]})");
  platform::SceneSource source;
  source.assets = &assets;
  source.lookupKey = [](const std::string&, std::string& out) {
    return out = "From the key", true;
  };
  const auto built = platform::BuildScene("T", source);
  ASSERT_TRUE(built.ok()) << built.allErrors();
  const platform::Object* slider = (*built)->FindObject("s");
  EXPECT_EQ(slider->value(), 4);
  EXPECT_EQ(slider->minValue(), 2);
  EXPECT_TRUE(slider->wholeNumbers());
  EXPECT_EQ((*built)->FindObject("t")->text(), "From the key");
}

// A game that keeps its parsed scene files builds the same scenes from them, and parses a file
// again once its text changed.
TEST(SceneLoader, KeptDocumentsBuildWhatTheFilesSayNow) {
  platform::MemoryAssets assets;
  // The broken form stops after the list of objects and leaves the outer brace open; the good form
  // adds the include and closes it.
  const auto scene = [](const std::string& text, bool broken) {
    return std::string("{\"objects\": [{\"id\": \"a\", \"kind\": \"text\", \"text\": \"") + text +
           "\"}]" + (broken ? "" : ", \"include\": [\"Part.json\"]}");
  };
  assets.Add("scenes/Part.json", R"({"objects": [{"id": "b", "kind": "panel"}]})");
  platform::SceneDocuments documents;
  platform::SceneSource source;
  source.assets = &assets;
  source.documents = &documents;
  // The repeated "one" lets the second build use the kept parse, and "two" must replace it.
  // Part.json stays the same throughout, yet its object b has to be in each scene built.
  for (const char* text : {"one", "one", "two"}) {
    assets.Add("scenes/Kept.json", scene(text, false));
    auto built = platform::BuildScene("Kept", source);
    ASSERT_TRUE(built.ok()) << built.allErrors();
    ASSERT_NE((*built)->FindObject("a"), nullptr);
    EXPECT_EQ((*built)->FindObject("a")->text(), text);
    EXPECT_NE((*built)->FindObject("b"), nullptr) << text;
  }
  assets.Add("scenes/Kept.json", scene("three", true));
  const auto broken = platform::BuildScene("Kept", source);
  EXPECT_FALSE(broken.ok()) << "a broken file was built from its old parse";
  EXPECT_EQ(broken.allErrors().rfind("Kept.json: not valid JSON", 0), 0u) << broken.allErrors();
}

// The game scene built again from kept documents is the one built afresh, field for field.
TEST(SceneLoader, TheGameSceneFromKeptDocumentsIsTheSame) {
  auto fresh = support::RealConsole("en");
  auto kept = support::RealConsole("en");
  // Keeping is switched on before the first entry, so that ReenterGame finds documents to build
  // from. Otherwise both games take the same steps.
  kept->game().runtime().KeepParsedScenes();
  for (auto* c : {fresh.get(), kept.get()}) {
    support::NewLife(*c);
    support::ReenterGame(*c);
  }
  EXPECT_EQ(Cmd(*kept, "dump"), Cmd(*fresh, "dump"));
}

}  // namespace
