#pragma once

namespace tolvaro {

// Connects the analytics facade and transport to what they read of the services above the
// foundation: the player's figures, the log switches, the server clock, the gate host and the
// content server's address, and the push token's upload to the game server.
void InstallAnalyticsWiring();

// After each successful login: the player's analytics tags, the push token upload and topics,
// and (once per run) the A/B groups.
void OnLoginAnalytics();

}  // namespace tolvaro
