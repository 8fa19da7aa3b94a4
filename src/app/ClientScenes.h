#pragma once

namespace tolvaro {

// Registers the client's engine scenes: "LoginScene" (the first scene, and the one a restart
// returns to), "GameScene" (where the logical scenes live) and "RestartScene".
class ClientScenes {
  public:
    static constexpr const char* kLoginScene = "LoginScene";
    static constexpr const char* kGameScene = "GameScene";
    static constexpr const char* kRestartScene = "RestartScene";
    static constexpr int kGameSceneLoadFrames = 2;

    static void RegisterAll();
};

}  // namespace tolvaro
