#pragma once

namespace tolvaro {

// Connects the services below the live-event registry to it: the login reply and the
// relogin download, the end of a reward presentation holding event items, the reward tip and
// count text of event items, the purchase analytics' event details, the gifts screen's coupon
// and the golden trade's introduction.
void InstallEventWiring();

}  // namespace tolvaro
