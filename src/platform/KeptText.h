// A text that one component keeps up to date every frame, built only when what it is made of
// changes.
//
// The component still writes it in every frame where it could differ: a write is skipped only
// while the inputs are those of the last write AND the target still holds what that write left
// (for a screen object: its revision has not moved since; for a field: it still equals the text).
// So a text written meanwhile by anything else (a console command, another component) is put
// right within a frame, as it would be if it were rebuilt every frame.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/Object.h"

namespace platform {

template <class... Inputs>
class KeptText {
 public:
  // Sets `widget`'s text to make() (a null widget is skipped).
  template <class Make>
  void Show(Object* widget, Make&& make, const Inputs&... inputs) {
    if (!widget) return;
    if (widget == widget_ && widget->revision() == revision_ && inputs_ == std::tie(inputs...))
      return;
    widget->SetText(make());
    widget_ = widget;
    revision_ = widget->revision();
    inputs_ = std::tie(inputs...);
  }

  // Sets the string field `field` to make().
  template <class Make>
  void Keep(std::string& field, Make&& make, const Inputs&... inputs) {
    if (kept_ && inputs_ == std::tie(inputs...) && field == text_) return;
    field = make();
    text_ = field;
    kept_ = true;
    inputs_ = std::tie(inputs...);
  }

 private:
  const Object* widget_ = nullptr;
  uint64_t revision_ = 0;  // every object has a revision above 0 from its start
  bool kept_ = false;
  std::string text_;
  std::tuple<Inputs...> inputs_{};
};

}  // namespace platform
