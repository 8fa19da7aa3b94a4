#pragma once

namespace tolvaro {

// Connects the services below the live-event registry to it: the login reply and the
// relogin download, the end of a reward presentation holding event items, the reward tip and
// count text of event items, and the purchase analytics' event details.
void InstallEventWiring();

}  // namespace tolvaro
