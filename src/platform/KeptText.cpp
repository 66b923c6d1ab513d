#include "platform/KeptText.h"

#include <atomic>

namespace platform {

namespace {
// Games on several threads share the count: a set in one only makes the others run their kept
// steps once more, which changes nothing they show.
std::atomic<uint64_t> g_fieldSets{0};
}  // namespace

uint64_t FieldSetsByPath() { return g_fieldSets.load(std::memory_order_relaxed); }

void CountFieldSetByPath() { g_fieldSets.fetch_add(1, std::memory_order_relaxed); }

}  // namespace platform
