/*
 * Guarantees that a failure has at least one fault, and joins faults into the text callers show.
 */
#include "platform/Result.h"

namespace platform {

Failure::Failure(std::vector<std::string> faults) : errors(std::move(faults)) {
  if (errors.empty()) errors.emplace_back("failed");
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : "\n") + line;
  return all;
}

}  // namespace platform
