#include "shells/web/WebShare.h"

#include <emscripten/emscripten.h>

namespace {

// 1: handed to the share sheet, 2: written to the clipboard, 0: neither is there. Both answer
// later; a share sheet the player closes falls back to the clipboard. With `sheet` 0 only the
// clipboard is tried. Nothing here may throw through the C++ frames. (No arrow functions: the
// macro's stringizing splits "=>".)
EM_JS(int, streetlife_share_text, (const char* utf8, int sheet), {
  try {
    var text = UTF8ToString(utf8);
    var copy = function() { navigator.clipboard.writeText(text).catch(function(){}); };
    if (sheet && navigator.share) {
      navigator.share({text : text}).catch(function() {
        if (navigator.clipboard) copy();
      });
      return 1;
    }
    if (navigator.clipboard) {
      copy();
      return 2;
    }
  } catch (e) {
  }
  return 0;
});

}  // namespace

namespace web {

namespace {
platform::Shared Hand(const std::string& text, bool sheet) {
  switch (streetlife_share_text(text.c_str(), sheet ? 1 : 0)) {
    case 1:
      return {platform::Shared::Where::Sheet, "", ""};
    case 2:
      return {platform::Shared::Where::Clipboard, "", ""};
    default:
      return {platform::Shared::Where::Nowhere, "",
              sheet ? "this browser can neither share nor copy" : "this browser cannot copy"};
  }
}
}  // namespace

platform::Shared WebShare::Share(const std::string& text, const std::string& /*name*/) {
  return Hand(text, true);
}

platform::Shared WebShare::Copy(const std::string& text, const std::string& /*name*/) {
  return Hand(text, false);
}

}  // namespace web
