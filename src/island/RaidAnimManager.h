#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"

namespace tolvaro {

// The dig animations of a raid: a hole opens at the spot while the attacker digs there, or
// the pet digs the last spot by itself; a dig that found coins sprays them from the hole.
class RaidAnimManager {
  public:
    static constexpr double kHoleDelay = 0.5;
    static constexpr double kDigSoundDelay = 0.4;
    static constexpr double kPetHoleDelay = 0.6;
    static constexpr Vector3 kAttackerOffset{0.5f, 0.2f, 0};

    ~RaidAnimManager() { Release(); }

    // `owner` is the island manager's object: the attacker and the pet dig under it.
    void Init(Node& owner);
    // Nothing when the spot already has a hole. A pet dig calls `petCallback` once when the
    // pet has dug (also when its animation is missing).
    void BeginAnim(Node& holeParent, Vector3 position, int index, bool petDig,
                   std::function<void()> petCallback);
    // How a dig ends: nothing found (the hole goes), or found, with or without a coin burst.
    enum class DigEnd { Nothing, Found, FoundCoins };
    void EndAnim(int index, DigEnd end);
    void Release();

    bool HasHole(int index) const;
    Node* Attacker() const { return _attacker.Get(); }
    Node* CoinBurst() const { return _coinBurst.Get(); }

  private:
    void After(double seconds, std::function<void()> fn);

    Handle<Node> _owner;
    std::map<int, Handle<Node>> _holes;
    Handle<Node> _attacker;
    Handle<Node> _coinBurst;
    int _digSound = -1;
    std::vector<TimerHandle> _timers;
};

}  // namespace tolvaro
