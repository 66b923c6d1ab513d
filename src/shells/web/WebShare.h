// The page's way of sharing: the phone's share sheet where the browser has one, else the
// clipboard.
#pragma once

#include "platform/Share.h"

namespace web {

class WebShare : public platform::ShareTarget {
 public:
  platform::Shared Share(const std::string& text) override;
};

}  // namespace web
