// The Unicode layer check.
#include "platform/unicode_layer.h"

#include <atomic>

#include "kit/poison.h"

namespace {
// Keeps one atomic flag; loading succeeds until the setter marks the layer missing.
std::atomic<bool> sMissing = false;
}

bool LoadUnicodeLayer() { return !sMissing.load(); }

void SetUnicodeLayerMissing(bool missing) { sMissing = missing; }
