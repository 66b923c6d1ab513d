// The page's way of sharing: the phone's share sheet where the browser has one, else the
// clipboard; and of copying: the clipboard.
#pragma once

#include "platform/Share.h"

namespace web {

class WebShare : public platform::ShareTarget {
 public:
  platform::Shared Share(const std::string& text, const std::string& name) override;
  platform::Shared Copy(const std::string& text, const std::string& name) override;
};

}  // namespace web
