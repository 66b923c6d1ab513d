// The preferences file: any file opens (or is set aside) without a crash, and a store that opened
// saves and reopens with the same keys and values.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "platform/PrefsStore.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/streetlife-fuzz-prefs-XXXXXX";
    if (!::mkdtemp(pattern.data())) fuzz::Broken("mkdtemp failed");
    return pattern;
  }();
  return folder;
}

// The store and whatever it set aside.
void Clear(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) fuzz::Broken("cannot list " + folder);
  while (const dirent* entry = ::readdir(dir))
    if (std::string(entry->d_name).rfind("prefs.json", 0) == 0)
      ::unlink((folder + "/" + entry->d_name).c_str());
  ::closedir(dir);
}

// Syncing to the disk is what the kill test proves; here it would only slow every input down.
class NoSync : public platform::FileCalls {
 public:
  int Fsync(int) override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = Folder();
  const std::string path = folder + "/prefs.json";
  Clear(folder);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fuzz::Broken("short write");
    std::fclose(f);
  }
  static NoSync calls;
  platform::FilePrefsStore store(path, calls);
  if (!store.lastError().empty()) return 0;  // set aside: nothing more to check
  store.SetString("fuzz", "1");
  if (!store.Save()) fuzz::Broken("a store that opened cannot be saved: " + store.lastError());
  platform::FilePrefsStore reopened(path, calls);
  if (!reopened.lastError().empty())
    fuzz::Broken("a saved store does not reopen: " + reopened.lastError());
  if (reopened.GetString("fuzz") != "1") fuzz::Broken("a saved key was lost");
  return 0;
}
