#pragma once

#include <functional>

namespace tolvaro {

// The rewarded-video offers that end the lack queues. Each opens its popup, which runs `next`
// when it closes, or runs `next` at once when no video is ready for it.

// More spins for a video, in the "a" group of the ad test.
void CheckMoreSpinsVideo(std::function<void()> next);
// More coins for a video.
void CheckMoreCoinsVideo(std::function<void()> next);

}  // namespace tolvaro
