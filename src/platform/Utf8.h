// Whether outside text is UTF-8, before it is shown or stored as text.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The offset of the first byte that does not begin a well-formed UTF-8 character (overlong forms,
// surrogates and values past U+10FFFF are not); npos when the whole text is well formed.
size_t FirstInvalidUtf8(std::string_view text);

}  // namespace platform
