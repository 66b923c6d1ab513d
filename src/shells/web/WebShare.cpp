#include "shells/web/WebShare.h"

#include <emscripten/emscripten.h>

namespace {

// 1: handed to the share sheet, 2: written to the clipboard, 0: neither is there. Both answer
// later; a share sheet the player closes falls back to the clipboard. Nothing here may throw
// through the C++ frames. (No arrow functions: the macro's stringizing splits "=>".)
EM_JS(int, streetlife_share_text, (const char* utf8), {
  try {
    var text = UTF8ToString(utf8);
    var copy = function() { navigator.clipboard.writeText(text).catch(function(){}); };
    if (navigator.share) {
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

platform::Shared WebShare::Share(const std::string& text) {
  switch (streetlife_share_text(text.c_str())) {
    case 1:
      return {platform::Shared::Where::Sheet, "", ""};
    case 2:
      return {platform::Shared::Where::Clipboard, "", ""};
    default:
      return {platform::Shared::Where::Nowhere, "", "this browser can neither share nor copy"};
  }
}

}  // namespace web
