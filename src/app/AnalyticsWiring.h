#pragma once

namespace tolvaro {

// Connects the analytics facade to what it reads of the services above the foundation: the
// player's figures.
void InstallAnalyticsWiring();

// Sends the device's push token when the server does not hold it yet; the accepted token is
// kept under the player's key. A failed upload is tried again at the next login or token.
void UploadFCMToken();

// After each successful login: the player's analytics tags, the push token upload and topics,
// and (once per run) the A/B groups.
void OnLoginAnalytics();

}  // namespace tolvaro
