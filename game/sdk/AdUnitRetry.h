// The load retry of the full-screen units: after n failed loads in a row the next load waits
// 2^min(n, 6) seconds of scaled time (2, 4, 8, 16, 32, 64, 64 ... s), with no limit on tries.
#pragma once

#include <algorithm>

namespace TessaroSDK {

inline float RetryDelaySeconds(int retryAttempt) {
  return static_cast<float>(1 << std::clamp(retryAttempt, 0, 6));
}

}  // namespace TessaroSDK
