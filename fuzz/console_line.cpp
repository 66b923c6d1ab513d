// One console line against the real game: any line is answered with exactly one line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"

namespace {

// Lines that only ask for a long wait are cut short: time is not what is being tested.
bool AsksForLongRun(const std::string& line) {
  const auto start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  for (const char* command : {"frames", "seconds"}) {
    const std::string word = command;
    if (line.compare(start, word.size(), word) == 0) {
      const std::string rest = line.substr(start + word.size());
      return rest.find_first_of("123456789", 0) != std::string::npos && rest.size() > 3;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static console::Console* c = nullptr;  // never destroyed at exit, as KeptConsole()
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos || AsksForLongRun(line)) return 0;
  if (!c || c->finished()) {
    delete c;
    c = fuzz::RealConsole().release();
  }
  const std::optional<std::string> answer = c->Execute(line);
  if (answer && (answer->find('\n') != std::string::npos || answer->size() > 1000000))
    fuzz::Broken("an answer of more than one line, or a huge one");
  fuzz::DropLog(*c);
  return 0;
}
