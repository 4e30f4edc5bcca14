/*
 * One process-wide pointer names the calls in use, initially the real ones; ScopedSystemCalls
 * swaps it and restores it.
 */
#include "platform/system_calls.h"

namespace platform {

namespace {
SystemCalls realCalls;
SystemCalls* current = &realCalls;
}  // namespace

SystemCalls& System() { return *current; }

ScopedSystemCalls::ScopedSystemCalls(SystemCalls& calls) : previous_(current) { current = &calls; }
ScopedSystemCalls::~ScopedSystemCalls() { current = previous_; }

}  // namespace platform
