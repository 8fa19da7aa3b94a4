#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/Item.h"
#include "net/NetManager.h"

namespace tolvaro {

class GMPanel;
class QKS2CDebug;

// The GM panel's small widgets: each has a choice (the template's dropdown, by index) and a
// button; a use first runs the panel's clearing callback, then sends its command, whose answer
// comes back to the widget.
class GMDebugBase {
  public:
    virtual ~GMDebugBase() = default;
    std::function<void()> OnDebugAction;
    GMPanel* gmController = nullptr;
    int dropdown = 0;

    virtual void OnDebug() {
        if (OnDebugAction)
            OnDebugAction();
    }
    virtual void OnDebugResponse(const QKS2CDebug& response) { (void)response; }
};

// Sets the count of one kind; on a good answer the own purse follows for coins, shields, spins
// and gems.
class GMDebugItemNum : public GMDebugBase {
  public:
    static constexpr std::array<ItemType, 5> kKinds = {
        ItemType::Coin, ItemType::Shield, ItemType::Spins, ItemType::Gem, ItemType::WildCard};
    std::string inputField;
    int64_t num = 0;
    ItemType type = ItemType::Coin;

    void OnDebug() override;
    void OnDebugResponse(const QKS2CDebug& response) override;
};

// Forces the next spin's result.
class GMDebugSpinResult : public GMDebugBase {
  public:
    static constexpr std::array<std::string_view, 10> kResults = {
        "-2", "4", "5", "0", "2", "1", "-1", "slot1Symbol", "slot2Symbol", "slot3Symbol"};
    std::string type = "-2";

    void OnDebug() override;
    void OnDebugResponse(const QKS2CDebug& response) override;
};

// Makes the server attack one of the five buildings.
class GMDebugBeAttack : public GMDebugBase {
  public:
    int32_t type = 0;

    void OnDebug() override;
    void OnDebugResponse(const QKS2CDebug& response) override;
};

// Chooses the debug gate host for the next start: it is stored and the client restarts.
class GMDebugSetServer : public GMDebugBase {
  public:
    // The two debug gate hosts, by dropdown index.
    static std::array<std::string, 2>& Hosts();
    std::string currentServer;
    std::string serverHost;

    void Init();
    void OnDebug() override;
};

}  // namespace tolvaro
