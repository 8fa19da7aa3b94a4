#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"

namespace tolvaro {

class GMPanel;
class QKS2CDebug;

// The GM panel's small widgets, each a node of the panel's template: a choice ("Dropdown":
// one button per option under "Options", its caption in "Label") and a button ("Button").
// A use first runs the panel's clearing callback, then sends its command, whose answer comes
// back to the widget.
class GMDebugBase : public Component {
  public:
    std::function<void()> OnDebugAction;
    Handle<GMPanel> gmController;
    // The chosen option's index.
    int dropdown = 0;

    // Connects the widget's controls; the panel calls it once it has made the widget.
    virtual void Bind();
    // The option at `index` is chosen (its caption shows it).
    void Choose(int index);

    virtual void OnDebug() {
        if (OnDebugAction)
            OnDebugAction();
    }
    virtual void OnDebugResponse(const QKS2CDebug& response) { (void)response; }

  private:
    Handle<Text> _caption;
    Handle<Node> _options;
};

// Sets the count of one kind; on a good answer the own purse follows for coins, shields, spins
// and gems. The count is typed into "InputField".
class GMDebugItemNum : public GMDebugBase {
  public:
    static constexpr std::array<ItemType, 5> kKinds = {
        ItemType::Coin, ItemType::Shield, ItemType::Spins, ItemType::Gem, ItemType::WildCard};
    Handle<InputField> inputField;
    int64_t num = 0;
    ItemType type = ItemType::Coin;

    void Bind() override;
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

// Chooses the debug gate host for the next start: it is stored and the client restarts. Its
// "CurrentServer" label names the host the connection keeps as its debug host.
class GMDebugSetServer : public GMDebugBase {
  public:
    // The two debug gate hosts, by dropdown index.
    static std::array<std::string, 2>& Hosts();
    Handle<Text> currentServer;
    std::string serverHost;

    void Bind() override;
    void OnDebug() override;
};

}  // namespace tolvaro
