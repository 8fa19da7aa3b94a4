/*
 * Widgets that turn a tester's dropdown choice into a debug request or a stored setting. Choose
 * keeps the picked index, OnDebug maps it to a value and passes a request to GMPanel::Send, and
 * OnDebugResponse reports the outcome to the panel through gmController. The item widget also
 * brings the local purse in line after a success, while the server widget sends no request: it
 * stores a host and restarts the application.
 */
#include "debug/GMDebugWidgets.h"

#include <charconv>

#include "core/DeviceHelper.h"
#include "core/LocalStorage.h"
#include "debug/GMPanel.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetManager.h"
#include "net/messages/DebugMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "GMPanel";

// Follows the server's new count of `type` with the own purse.
void FollowCount(ItemType type, int64_t num) {
    HProfileManager& profile = HProfileManager::Instance();
    int64_t current = 0;
    switch (type) {
        case ItemType::Coin:
            current = profile.Coins();
            break;
        case ItemType::Shield:
            current = profile.Shields();
            break;
        case ItemType::Spins:
            current = profile.Spins();
            break;
        case ItemType::Gem:
            current = profile.Gems();
            break;
        default:
            // Kinds without a purse counter here are left alone.
            return;
    }
    // The request carries the new total, but the purse takes differences. With 100 coins, a num of
    // 250 gives d = 150 and adds 150; a num of 40 gives d = -60 and costs 60. An unchanged count
    // goes through the cost branch with 0.
    const int64_t d = num - current;
    if (type == ItemType::Spins)
        Log::Info(kTag, "delta == " + std::to_string(d));
    switch (type) {
        case ItemType::Coin:
            d >= 1 ? profile.AddCoins(d, {}) : profile.CostCoins(-d, {});
            break;
        case ItemType::Shield:
            d >= 1 ? profile.AddShields(d, HProfileManager::Anim::None, {})
                   : profile.CostShields(-d, {});
            break;
        case ItemType::Spins:
            d >= 1 ? profile.AddSpins(d) : profile.CostSpins(-d, {});
            break;
        case ItemType::Gem:
            d >= 1 ? profile.AddGems(d, {}) : profile.CostGems(-d, {});
            break;
        default:
            break;
    }
}

NodeBinder WidgetBinder(Node& widget) {
    return NodeBinder(widget, "GM/GMPanel " + widget.name());
}

}  // namespace

void GMDebugBase::Bind() {
    NodeBinder bind = WidgetBinder(node());
    _caption = Handle<Text>(bind.Get<Text>("Dropdown/Label"));
    _options = Handle<Node>(bind.Find("Dropdown/Options"));
    // Each button captures its own copy of i, so the order of the children under
    // "Dropdown/Options" decides which index a click chooses. That order must match the tables the
    // widgets index with it.
    if (Node* options = _options.Get())
        for (size_t i = 0; i < options->childCount(); ++i)
            BindClick(options->GetChild(i)->GetComponent<Button>(), this,
                      [i](GMDebugBase& widget) { widget.Choose(static_cast<int>(i)); });
    BindClick(bind.Get<Button>("Button"), this, &GMDebugBase::OnDebug);
    // Shows the caption of the initial choice; it needs _caption and _options, so it comes after
    // they are bound.
    Choose(dropdown);
}

void GMDebugBase::Choose(int index) {
    dropdown = index;
    Node* options = _options.Get();
    // The sign is tested before the cast, since a negative index would turn into a huge size_t. An
    // index without an option is still kept in dropdown, and the caption then stays as it was.
    Node* option = options && index >= 0 && static_cast<size_t>(index) < options->childCount()
                       ? options->GetChild(static_cast<size_t>(index))
                       : nullptr;
    Node* label = option ? option->Find("Label") : nullptr;
    const Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (Text* caption = _caption.Get(); caption && text)
        caption->text = text->text;
}

void GMDebugItemNum::Bind() {
    GMDebugBase::Bind();
    inputField = Handle<InputField>(WidgetBinder(node()).Get<InputField>("InputField"));
}

void GMDebugItemNum::OnDebug() {
    GMDebugBase::OnDebug();
    // A missing input field reads as empty text and ends in the same error as an empty one.
    const std::string text = inputField ? inputField->text() : std::string();
    if (text.empty()) {
        Log::Error(kTag, "input field is empty!");
        return;
    }
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12abc" parses as 12 and is
    // refused only because ptr is not at the end. A value too large for int64_t is reported
    // through ec; "-5" passes.
    if (ec != std::errc() || ptr != end) {
        Log::Error(kTag, "the count is not a number: " + text);
        return;
    }
    // num and type are members because OnDebugResponse needs them later, when the reply arrives.
    num = value;
    // An index outside the table leaves type at its previous value, and the request still goes out
    // with that.
    if (dropdown >= 0 && dropdown < static_cast<int>(kKinds.size()))
        type = kKinds[dropdown];
    QKC2SDebugItemNum request;
    request.itemType = static_cast<int32_t>(type);
    request.num = num;
    GMPanel::Send(request);
}

void GMDebugItemNum::OnDebugResponse(const QKS2CDebug& response) {
    // The purse follows only a success. A failure is shown on the panel too, whereas the spin and
    // attack widgets report successes alone.
    if (response.Succeed())
        FollowCount(type, num);
    if (GMPanel* panel = gmController.Get())
        panel->showResult(response.Succeed());
}

void GMDebugSpinResult::OnDebug() {
    GMDebugBase::OnDebug();
    if (dropdown >= 0 && dropdown < static_cast<int>(kResults.size()))
        type = std::string(kResults[dropdown]);
    QKC2SDebugSpinResult request;
    request.itemType = type;
    GMPanel::Send(request);
}

void GMDebugSpinResult::OnDebugResponse(const QKS2CDebug& response) {
    if (GMPanel* panel = gmController.Get(); panel && response.Succeed())
        panel->showResult(true);
}

void GMDebugBeAttack::OnDebug() {
    GMDebugBase::OnDebug();
    // Indexes 0 to 4 are sent unchanged as the building type; any other keeps the previous type.
    if (dropdown >= 0 && dropdown < 5)
        type = dropdown;
    QKC2SDebugBeAttack request;
    request.buildingType = type;
    GMPanel::Send(request);
}

void GMDebugBeAttack::OnDebugResponse(const QKS2CDebug& response) {
    if (GMPanel* panel = gmController.Get(); panel && response.Succeed())
        panel->showResult(true);
}

// One array serves both the label in Bind and the choice in OnDebug, so an index means the same
// host in both. It is returned by reference, so a caller can replace the entries.
std::array<std::string, 2>& GMDebugSetServer::Hosts() {
    static std::array<std::string, 2> hosts = {"127.0.0.1", "localhost"};
    return hosts;
}

void GMDebugSetServer::Bind() {
    GMDebugBase::Bind();
    currentServer = Handle<Text>(WidgetBinder(node()).Get<Text>("CurrentServer"));
    // Without a network manager the host reads as empty, which gets the same label as any host
    // other than Hosts()[1].
    const std::string current =
        NetManager::HasInstance() ? NetManager::Instance().getServerHost() : std::string();
    if (Text* label = currentServer.Get())
        label->text =
            std::string("Current Server : ") + (current == Hosts()[1] ? "Tencent" : "Amazon");
}

void GMDebugSetServer::OnDebug() {
    if (dropdown == 0 || dropdown == 1)
        serverHost = Hosts()[dropdown];
    // With no host chosen nothing is stored and the application is not restarted.
    if (serverHost.empty())
        return;
    // Stored before the restart is requested, so that the choice is already in storage when the
    // application goes down.
    LocalStorage::SetString(LocalStorage::Key::GATE_HOST_DEBUG, serverHost);
    DeviceHelper::Instance().RestartApplication();
}

}  // namespace tolvaro
