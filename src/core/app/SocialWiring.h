#pragma once

namespace tolvaro {

// Connects the check queues, which sit below the social feature, to the social popups (bind,
// bind reward, friend joined, like us, rate us, invite) and the fan-page claim, and the gifts
// screen to the card album. Every queue step hands its continuation to the popup it opens,
// which runs it once when it closes, or runs it at once when nothing could open.
void InstallSocialWiring();

}  // namespace tolvaro
