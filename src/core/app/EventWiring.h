#pragma once

namespace tolvaro {

// Connects the services below the live-event registry to it: the login reply and the
// relogin download, the check queues' event steps (future events, value changes, rewards, the
// tournament's final reward, the coupon's introduction, the island master's reward and the
// event items after login), the end of a reward presentation holding event items, the reward
// tip and count text of event items, the purchase analytics' event details, the store's coupon
// percent and the album's tradable golden cards with the golden trade's introduction.
void InstallEventWiring();

}  // namespace tolvaro
