// The page's preferences store against a stand-in for the browser's localStorage (node has
// none), one that can run out of room or refuse to be touched at all, as browsers do.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "shells/web/LocalStoragePrefs.h"

namespace {

// clang-format off
// mode: "ok", "absent" (no localStorage), "forbidden" (touching it throws SecurityError).
EM_JS(void, fake_storage_install, (const char* mode), {
  var m = UTF8ToString(mode);
  delete globalThis.localStorage;
  if (m === "absent") return;
  if (m === "forbidden") {
    Object.defineProperty(globalThis, "localStorage", {
      configurable: true,
      get: function() { throw new DOMException("The operation is insecure.", "SecurityError"); }
    });
    return;
  }
  var items = new Map();
  var store = {
    quota: Infinity,  // characters of keys and values together
    get length() { return items.size; },
    key: function(i) { return i < items.size ? Array.from(items.keys())[i] : null; },
    getItem: function(k) { return items.has(k) ? items.get(k) : null; },
    setItem: function(k, v) {
      k = String(k); v = String(v);
      var used = k.length + v.length;
      items.forEach(function(value, key) { if (key !== k) used += key.length + value.length; });
      if (used > this.quota) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      items.set(k, v);
    },
    removeItem: function(k) { items.delete(String(k)); },
  };
  Object.defineProperty(globalThis, "localStorage", { configurable: true, value: store });
});
EM_JS(void, fake_storage_quota, (double quota), { globalThis.localStorage.quota = quota; });
EM_JS(void, fake_storage_set, (const char* key, const char* value), {
  globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// The raw value under a key as UTF-8 into buf, or "<none>".
EM_JS(void, fake_storage_get, (const char* key, char* buf, int capacity), {
  var v = globalThis.localStorage.getItem(UTF8ToString(key));
  stringToUTF8(v === null ? "<none>" : v, buf, capacity);
});
EM_JS(int, fake_storage_code_units, (const char* key), {
  var v = globalThis.localStorage.getItem(UTF8ToString(key));
  return v === null ? -1 : v.length;
});
// clang-format on

std::string Raw(const std::string& key) {
  std::string buf(4096, '\0');
  fake_storage_get(key.c_str(), buf.data(), static_cast<int>(buf.size()));
  return buf.substr(0, buf.find('\0'));
}

struct LocalStoragePrefsTest : ::testing::Test {
  void SetUp() override { fake_storage_install("ok"); }
  void TearDown() override { fake_storage_install("absent"); }
};

TEST_F(LocalStoragePrefsTest, KeysLiveUnderTheGamesPrefixAndComeBackWhole) {
  fake_storage_set("other-app", "theirs");
  fake_storage_set("streetlife:SV", "{\"sName\":\"old\"}");

  web::LocalStoragePrefs store;
  EXPECT_EQ(store.lastError(), "");
  EXPECT_FALSE(store.HasKey("other-app"));  // another page's key is neither seen...
  EXPECT_EQ(store.GetString("SV").value_or(""), "{\"sName\":\"old\"}");

  const std::string life = std::string("{\"sName\":\"Илья\",\"note\":\"a\0b\"}", 33);
  store.SetString("SV", life);
  store.SetString("Lang", "RU");
  EXPECT_EQ(Raw("streetlife:SV"), "{\"sName\":\"old\"}");  // nothing is written before Save
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.lastError(), "");
  EXPECT_TRUE(store.unsaved().empty());
  EXPECT_EQ(Raw("other-app"), "theirs");                    // ...nor touched
  EXPECT_EQ(fake_storage_code_units("streetlife:SV"), 29);  // Cyrillic as UTF-16, NUL kept

  web::LocalStoragePrefs reopened;
  EXPECT_EQ(reopened.GetString("SV").value_or(""), life);
  EXPECT_EQ(reopened.GetString("Lang").value_or(""), "RU");

  reopened.DeleteKey("Lang");
  ASSERT_TRUE(reopened.Save());
  EXPECT_EQ(Raw("streetlife:Lang"), "<none>");
  EXPECT_FALSE(web::LocalStoragePrefs().HasKey("Lang"));
}

TEST_F(LocalStoragePrefsTest, AFullStorageKeepsTheOldSaveAndSaysSo) {
  web::LocalStoragePrefs store;
  store.SetString("SV", "old life");
  ASSERT_TRUE(store.Save());

  fake_storage_quota(40);
  const std::string bigger(100, 'x');
  store.SetString("SV", bigger);
  store.SetString("Lang", "EN");
  EXPECT_FALSE(store.Save());
  EXPECT_NE(store.lastError().find("QuotaExceededError"), std::string::npos) << store.lastError();
  EXPECT_EQ(Raw("streetlife:SV"), "old life");            // the last good save is still there
  EXPECT_EQ(store.GetString("SV").value_or(""), bigger);  // and the new one is not lost
  EXPECT_EQ(Raw("streetlife:Lang"), "EN");                // what fitted went in
  EXPECT_EQ(store.unsaved().size(), 1u);

  fake_storage_quota(1e9);
  EXPECT_TRUE(store.Save());  // a later save tries again
  EXPECT_EQ(store.lastError(), "");
  EXPECT_EQ(Raw("streetlife:SV"), bigger);
}

TEST_F(LocalStoragePrefsTest, StorageThatCannotBeUsedIsNeverReportedAsSaved) {
  for (const char* mode : {"absent", "forbidden"}) {
    SCOPED_TRACE(mode);
    fake_storage_install(mode);
    web::LocalStoragePrefs store;
    EXPECT_NE(store.lastError().find("cannot be used"), std::string::npos) << store.lastError();
    if (std::string(mode) == "forbidden")
      EXPECT_NE(store.lastError().find("SecurityError"), std::string::npos);
    store.SetString("SV", "this life");
    EXPECT_EQ(store.GetString("SV").value_or(""), "this life");  // the game plays on in memory
    EXPECT_FALSE(store.Save());

    // Storage that comes back later may hold a life this store never read: it is not written.
    fake_storage_install("ok");
    fake_storage_set("streetlife:SV", "the life from before");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(Raw("streetlife:SV"), "the life from before");
  }
}

TEST_F(LocalStoragePrefsTest, AValueThatIsNotUtf8IsRefusedNotChanged) {
  web::LocalStoragePrefs store;
  store.SetString("bad", "caf\xe9");  // Latin-1, not UTF-8
  store.SetString("good", "café");
  EXPECT_FALSE(store.Save());
  EXPECT_NE(store.lastError().find("\"streetlife:bad\" is not UTF-8"), std::string::npos)
      << store.lastError();
  EXPECT_EQ(Raw("streetlife:bad"), "<none>");
  EXPECT_EQ(Raw("streetlife:good"), "café");
}

// A save set aside on a nearly full storage: the copy goes in first, and the original is removed
// only once the copy is stored; a copy that did not fit is never reported as made.
TEST_F(LocalStoragePrefsTest, AnOriginalIsRemovedOnlyOnceItsCopyIsStored) {
  const std::string bad = "not a saved life";
  fake_storage_set("streetlife:SV", bad.c_str());
  web::LocalStoragePrefs store;
  // Room for the copy only once the original is gone.
  fake_storage_quota(std::string("streetlife:SV.corrupt").size() + bad.size() + 2);
  store.SetString("SV.corrupt", bad);
  store.DeleteKey("SV");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.lastSaveFault(), platform::SaveFault::NoSpace);
  EXPECT_EQ(Raw("streetlife:SV"), bad);
  EXPECT_EQ(Raw("streetlife:SV.corrupt"), "<none>");
  // The new life saved meanwhile does not go over the original either.
  store.SetString("SV", "the new life");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(Raw("streetlife:SV"), bad);

  fake_storage_quota(1e9);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Raw("streetlife:SV.corrupt"), bad);
  EXPECT_EQ(Raw("streetlife:SV"), "the new life");
}

}  // namespace
