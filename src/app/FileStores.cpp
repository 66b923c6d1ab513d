// The stores a game opens on its own, from the file system: the assets folder and the
// preferences file. Everything links this file except the web page, which hands the game its
// packed assets and the browser's store and so carries no file code at all.
#include "app/Game.h"
#include "platform/Assets.h"
#include "platform/PrefsStore.h"

namespace app {

std::unique_ptr<platform::Assets> OpenAssetsFolder(const std::string& dir) {
  return std::make_unique<platform::DirAssets>(dir);
}

std::unique_ptr<platform::PrefsStore> OpenPrefsFile(const std::string& path,
                                                    platform::DebugLog* log) {
  return std::make_unique<platform::FilePrefsStore>(
      path.empty() ? platform::FilePrefsStore::DefaultPath() : path, log);
}

}  // namespace app
