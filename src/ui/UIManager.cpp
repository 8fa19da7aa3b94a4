/*
 * Creates screens from templates, sorts them into layers, gives popups a mask and keeps a registry
 * of the open ones. LoadUI finds or builds a screen, names it and registers it; for a popup,
 * AfterOpenPopup then adds a mask, stored under the instance's name. Closing comes back through
 * OnBeginClosePopup and OnUIClosed, which look the screen up again and drop its mask and its
 * registry entry. The instance name links the two dictionaries, so a popup's node must keep its
 * name while it is open.
 */
#include "ui/UIManager.h"

#include <cctype>
#include <cstdio>

#include "core/EventManager.h"
#include "core/ServiceOwner.h"
#include "engine/DeviceInfo.h"
#include "engine/SceneLoader.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/AudioManager.h"
#include "ui/CameraAdapter.h"
#include "ui/CustomGuideMaskController.h"
#include "ui/GuideArrowController.h"
#include "ui/GuideMask.h"
#include "ui/HudServices.h"
#include "ui/LocaleText.h"
#include "ui/RedPointController.h"
#include "ui/ScreenAdapters.h"
#include "ui/UIButton.h"
#include "ui/UICameraController.h"
#include "ui/UIManagerNotice.h"
#include "ui/UITipsBase.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "UIManager";

// The one handle to the manager, built at first use. It reads null when the manager's node is
// destroyed, even without a call to DestroySelf.
Handle<UIManager>& Current() {
    static Handle<UIManager> current;
    return current;
}

void RegisterUIComponents() {
    // UIButton stands for the whole set, as all types are registered in one go. The check lets
    // both Instance and LoadUI call this without registering a type twice.
    if (ScreenTemplate::IsRegistered("UIButton"))
        return;
    ScreenTemplate::Register<UIButton>("UIButton");
    ScreenTemplate::Register<UIPopupMaskController>("UIPopupMaskController");
    ScreenTemplate::Register<InteractMaskController>("InteractMaskController");
    ScreenTemplate::Register<LocaleText>("LocaleText");
    ScreenTemplate::Register<LocaleSuperText>("LocaleSuperText");
    ScreenTemplate::Register<RedPointController>("RedPointController");
    ScreenTemplate::Register<CameraAdapter>("CameraAdapter");
    ScreenTemplate::Register<SceneUIAdapter>("SceneUIAdapter");
    ScreenTemplate::Register<SafeAreaAdapter>("SafeAreaAdapter");
    ScreenTemplate::Register<PadAdapter>("PadAdapter");
    ScreenTemplate::Register<Touchable>("Touchable");
    ScreenTemplate::Register<CircleGuideMask>("CircleGuideMask");
    ScreenTemplate::Register<RectGuideMask>("RectGuideMask");
    ScreenTemplate::Register<RectGuideDragMask>("RectGuideDragMask");
    ScreenTemplate::Register<GuideArrowMask>("GuideArrowMask");
    ScreenTemplate::Register<CustomGuideMaskController>("CustomGuideMaskController");
}

// The number after the class name. The counter is read whole rather than from the last three
// characters, so numbering goes on past 999 (to 1000, 1001, ...) instead of repeating names.
int CounterOf(std::string_view name, std::string_view className) {
    // For the class name "Foo", "Foo007" gives 7, while "Foo", "Foo_1" and "Bar007" give -1.
    if (name.size() <= className.size() || name.substr(0, className.size()) != className)
        return -1;
    int value = 0;
    for (char c : name.substr(className.size())) {
        // The cast is required: isdigit has undefined behaviour for a negative char, which a
        // non-ASCII name can contain.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

template <class T>
void ForEachUnder(Node& root, bool activeOnly, const std::function<void(T&)>& visit) {
    // Tested again at each level of the recursion, so with activeOnly an inactive node cuts off
    // its whole subtree.
    if (activeOnly && !root.activeInHierarchy())
        return;
    for (T* c : root.GetComponents<T>())
        visit(*c);
    for (size_t i = 0; i < root.childCount(); ++i)
        ForEachUnder<T>(*root.GetChild(i), activeOnly, visit);
}

}  // namespace

void UIManager::UIInstanceInfo::Add(std::type_index type, std::string_view name, UIBase& instance) {
    _type = type;
    _name = std::string(name);
    // Handles of destroyed screens go first, so that GetLast below finds a live screen if one is
    // left.
    std::erase_if(_instances, [](const Handle<UIBase>& h) { return !h; });
    int counter = 0;
    if (UIBase* last = GetLast()) {
        // Counting on from the last screen keeps names unique where the list size would not: with
        // 000, 001 and 002 open and 000 closed, the next is 003, while the size would give 002
        // again. The size serves only when the last screen's name can't be read.
        int previous = CounterOf(last->node().name(), name);
        counter = previous < 0 ? static_cast<int>(_instances.size()) : previous + 1;
    }
    char digits[16];
    // Pads to at least three digits, so 7 becomes 007 and 1000 stays 1000; the buffer has room for
    // any int.
    std::snprintf(digits, sizeof digits, "%03d", counter);
    instance.node().SetName(_name + digits);
    _instances.emplace_back(&instance);
}

bool UIManager::UIInstanceInfo::Remove(const UIBase& instance) {
    for (auto it = _instances.rbegin(); it != _instances.rend(); ++it) {
        if (it->Get() == &instance) {
            // A reverse iterator's base() points one element further on, so stepping once before
            // base() yields the forward iterator to the matched element itself.
            _instances.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

UIBase* UIManager::UIInstanceInfo::GetFirst() const {
    return _instances.empty() ? nullptr : _instances.front().Get();
}

UIBase* UIManager::UIInstanceInfo::GetLast() const {
    return _instances.empty() ? nullptr : _instances.back().Get();
}

// Callers take an empty result to mean that this entry doesn't hold the instance.
std::string UIManager::UIInstanceInfo::GetInstanceName(const UIBase& instance) const {
    for (auto it = _instances.rbegin(); it != _instances.rend(); ++it) {
        if (it->Get() == &instance)
            return instance.node().name();
    }
    return {};
}

void UIManager::UIInstanceInfo::CloseAll() {
    // Closing a screen can lead to OnUIClosed, which removes it from _instances and may erase this
    // whole entry, so the loop runs over a copy. Screens destroyed along the way read null there
    // and are skipped.
    auto copy = _instances;
    for (auto& h : copy) {
        if (h)
            h->Close();
    }
}

UIManager& UIManager::Instance() {
    auto& current = Current();
    if (current)
        return *current;
    // Must come before the root template is instantiated, as its nodes may use these component
    // types.
    RegisterUIComponents();
    if (auto* found = SceneLoader::FindComponent<UIManager>(true)) {
        current = Handle<UIManager>(found);
        ServiceOwner::Adopt(typeid(UIManager), &UIManager::DestroySelf);
        return *found;
    }
    // The UI root template holds the layer roots, the input blocker and the debug root; without
    // it the manager runs on a bare node and every layer is the manager's own node.
    Node* root = nullptr;
    if (auto tmpl = ResManager::Instance().LoadScenePrefab("Common", "UIRoot"))
        root = &ScreenTemplate::Instantiate(*tmpl);
    else
        root = &Node::Create("UIRoot");
    SceneLoader::DontDestroyOnLoad(*root);
    auto& manager = root->AddComponent<UIManager>();
    current = Handle<UIManager>(&manager);
    ServiceOwner::Adopt(typeid(UIManager), &UIManager::DestroySelf);
    return manager;
}

bool UIManager::HasInstance() {
    return static_cast<bool>(Current());
}

void UIManager::DestroySelf() {
    // The UI camera goes with the screens it draws.
    UICameraController::DestroySelf();
    // Disowned even when its node went another way (the handle then reads null).
    ServiceOwner::Disown(typeid(UIManager));
    auto& current = Current();
    if (!current)
        return;
    // The handle is reset before the node is destroyed, so HasInstance() is already false for code
    // that runs during the teardown, such as a screen's DestroySelf.
    Node& node = current->node();
    current.Reset();
    Node::Destroy(node);
    UIManagerNotice::ScreensChanged();
}

void UIManager::Awake() {
    // A layer missing from the root falls back to the manager's own node, so each layer handle is
    // set once Awake has run. hideDebug depends on knowing this case.
    auto root = [this](const char* name) {
        Node* found = node().Find(name);
        return Handle<Node>(found ? found : &node());
    };
    _sceneNode = root("SceneRoot");
    _panelNode = root("PanelRoot");
    _popupNode = root("PopupRoot");
    _highestPopupNode = root("HighestPopupRoot");
    _tipsNode = root("TipsRoot");
    _maskNode = root("MaskRoot");
    _guideNode = root("GuideRoot");
    _debugNode = root("DebugRoot");
    if (auto* blocker = node().GetComponentInChildren<InteractMaskController>(true))
        interactMask = Handle<InteractMaskController>(blocker);
    // Loaded once and kept, because AfterOpenPopup instantiates it for each popup. A null here
    // means popups open without a mask.
    maskPrefab = ResManager::Instance().LoadScenePrefab("Common", "PopupMask");
    UICameraController::Instance();
    hideDebug();
#ifdef TOLVARO_DEBUG_TOOLS
    // The debug root's button opens the GM panel, in debug builds only, once a tester shows
    // the root.
    if (Node* debugButton = _debugNode ? _debugNode->Find("Button") : nullptr)
        if (auto* button = debugButton->GetComponent<Button>())
            button->onClick.AddListener([] {
                if (hudServices().showDebugPanel)
                    hudServices().showDebugPanel();
            });
    if (hudServices().attachDebugKeys)
        hudServices().attachDebugKeys(node());
#endif
    // The connection is kept so that OnDestroy can drop it; otherwise the event could reach a
    // destroyed manager.
    _connections += EventManager::Instance().AddListener(EventManager::Keys::RestartApp, this,
                                                         &UIManager::OnRestartApp);
}

void UIManager::OnDestroy() {
    _connections.Clear();
}

void UIManager::OnRestartApp(IEventParam*) {
    ForbidInteract(true);
}

Vector2 UIManager::UIScreenSize() {
    const auto& facts = DeviceInfo::Get();
    float width = 640;
    // The width is fixed at 640 and the height follows the device's aspect ratio: 1080 x 1920
    // gives about 1137.8. The casts avoid integer division, and a screen width of 0 falls back to
    // 1136.
    float height = facts.screenWidth > 0 ? width * static_cast<float>(facts.screenHeight) /
                                               static_cast<float>(facts.screenWidth)
                                         : 1136;
    return {width, height};
}

Node& UIManager::LayerFor(const UIBase& ui) {
    auto pick = [this](const Handle<Node>& layer) -> Node& { return layer ? *layer : node(); };
    if (dynamic_cast<const UIPanelBase*>(&ui))
        return pick(_panelNode);
    // Tested before UIPopupBase, since a popup can be both, as AfterOpenPopup's cast shows; the
    // other order would put it on the lower layer.
    if (dynamic_cast<const UIHighestPopupBase*>(&ui))
        return pick(_highestPopupNode);
    if (dynamic_cast<const UIPopupBase*>(&ui))
        return pick(_popupNode);
    if (dynamic_cast<const UITipsBase*>(&ui))
        return pick(_tipsNode);
    if (dynamic_cast<const UIMaskBase*>(&ui))
        return pick(_maskNode);
    if (dynamic_cast<const UIGuideBase*>(&ui))
        return pick(_guideNode);
    if (dynamic_cast<const UISceneBase*>(&ui))
        return pick(_sceneNode);
    // A screen with none of these bases stays directly under the manager.
    return node();
}

UIBase* UIManager::LoadUI(const TypeKey& type, std::string_view className, const Attach& attach) {
    // A permanent screen is reused instead of built again, and neither Init nor the click sounds
    // are applied a second time. Other classes get a new instance on each call.
    if (auto it = _uiDict.find(type); it != _uiDict.end()) {
        UIBase* first = it->second.GetFirst();
        if (first && first->IsPermanent()) {
            // Opened again: told like a new screen (its Open runs before anyone looks).
            UIManagerNotice::ScreensChanged();
            return first;
        }
    }
    auto path = UIPathHelper::GetUIPath(className);
    if (!path) {
        Log::Error(kTag, "LoadUI(): no template path for " + std::string(className));
        return nullptr;
    }
    ResLoader res = ResManager::Instance().LoadUI(*path);
    if (!res.PrefabObj)
        return nullptr;
    RegisterUIComponents();
    // Built under the manager's node at first, because the layer depends on the type of the
    // component, which exists only after attach.
    Node& screen = ScreenTemplate::Instantiate(*res.PrefabObj, &node());
    UIBase& ui = attach(screen);
    // Registered before Init, so the screen already has its numbered name and its entry when its
    // own code runs. The index operator creates the entry at the first open of the type.
    _uiDict[type].Add(type.type, className, ui);
    screen.SetParent(&LayerFor(ui));
    // Runs before Init, so buttons that the screen creates in Init or later are not covered by
    // this call.
    AddButtonClickSound(screen);
    ui.SetUILoader(UILoader::Create(std::string(className), res));
    ui.Init({});
    UIManagerNotice::ScreensChanged();
    return &ui;
}

void UIManager::AfterOpenPopup(const TypeKey& type, UIPopupBase& popup) {
    auto it = _uiDict.find(type);
    if (it == _uiDict.end())
        return;
    std::string name = it->second.GetInstanceName(popup);
    // A popup already gone from the registry gets no mask. One whose close has begun but which is
    // still registered does get one, and OnUIClosed removes it.
    if (name.empty())
        return;
    UIPopupMaskController* mask = nullptr;
    if (maskPrefab) {
        // The mask must share the popup's layer, or the sibling order set below would not place
        // the two against each other. The choice matches LayerFor.
        Node& parent = dynamic_cast<UIHighestPopupBase*>(&popup)
                           ? (_highestPopupNode ? *_highestPopupNode : node())
                           : (_popupNode ? *_popupNode : node());
        Node& maskNode = ScreenTemplate::Instantiate(*maskPrefab, &parent);
        maskNode.SetName(name + "_Mask");
        mask = maskNode.GetComponent<UIPopupMaskController>();
        if (!mask)
            mask = &maskNode.AddComponent<UIPopupMaskController>();
        // Stored under the popup's name, not the mask's: "Foo003" leads to the node "Foo003_Mask".
        _maskDict[name] = Handle<UIPopupMaskController>(mask);
    } else {
        Log::Error(kTag, "OpenPopup(): no mask template for " + name);
    }
    // Moves the popup after the mask just added, so that it is drawn over its own mask and not
    // under it.
    popup.node().SetAsLastSibling();
    // The mask is null when there is no template, so a popup has to cope with having none.
    popup.SetMask(mask);
}

void UIManager::OnBeginClosePopup(UIPopupBase& popup) {
    std::string name;
    // Only the instance is known here, not its type key, so the entries are searched until one of
    // them names it.
    for (const auto& [type, info] : _uiDict) {
        name = info.GetInstanceName(popup);
        if (!name.empty())
            break;
    }
    if (name.empty())
        return;
    auto it = _maskDict.find(name);
    if (it == _maskDict.end())
        return;
    // The entry is erased before the mask is hidden, so a second call for the same popup, such as
    // the one from OnUIClosed, finds nothing and returns.
    Handle<UIPopupMaskController> mask = it->second;
    _maskDict.erase(it);
    if (mask)
        mask->Hide(false);
}

void UIManager::OnUIClosed(UIBase& ui, bool isPermanent) {
    // A permanent screen keeps its registry entry, which is where LoadUI finds it for the next
    // open.
    if (isPermanent)
        return;
    // A popup that closed itself inside Open (instead of with delayClose) got its mask after
    // its close began; it must not outlive the popup and block the screen.
    if (auto* popup = dynamic_cast<UIPopupBase*>(&ui))
        OnBeginClosePopup(*popup);
    // Comes after the mask is dropped, because that step finds the popup's name through the entry
    // removed here. Erasing from the map invalidates the iterator, so the return inside the loop
    // has to stay.
    for (auto it = _uiDict.begin(); it != _uiDict.end(); ++it) {
        if (it->second.Remove(ui)) {
            if (it->second.InstanceCount() < 1)
                _uiDict.erase(it);
            UIManagerNotice::ScreensChanged();
            return;
        }
    }
}

UIPopupMaskController* UIManager::MaskOf(const std::string& instanceName) const {
    auto it = _maskDict.find(instanceName);
    // A destroyed mask reads null through its handle, so callers see it just like an unknown name.
    return it == _maskDict.end() ? nullptr : it->second.Get();
}

void UIManager::ForbidInteract(bool forbid) {
    if (interactMask)
        interactMask->Mask(forbid);
}

bool UIManager::canTouchPanel() const {
    // Without a blocker only the popup count decides.
    bool forbidden = interactMask && interactMask->isForbidTouch();
    return !forbidden && _popUpCount <= 0;
}

void UIManager::AddButtonClickSound(Node& target) {
    // Only active nodes are visited. A UIButton must have clickSound on, while a plain Button gets
    // the sound regardless. Listeners are added on each call, so passing the same nodes twice
    // would add a second one.
    ForEachUnder<Button>(target, true, [](Button& button) {
        if (auto* ui = dynamic_cast<UIButton*>(&button); ui && !ui->clickSound)
            return;
        button.onClick.AddListener([] { AudioManager::Instance().playButtonSound(); });
    });
    ForEachUnder<Toggle>(target, true, [](Toggle& toggle) {
        toggle.onValueChanged.AddListener([](bool on) {
            if (on)
                AudioManager::Instance().playButtonSound();
        });
    });
}

void UIManager::GetAllButtonAddListener(const std::function<void()>& action) {
    int count = 0;
    // The action joins the listeners a button already has and replaces none; the count goes to the
    // log only.
    SceneLoader::ForEachNode([&](Node& node) {
        for (Button* button : node.GetComponents<Button>()) {
            button->onClick.AddListener(action);
            ++count;
        }
        return false;
    });
    Log::Info(kTag, "<color=green>当前场景共有Button组件 : </color>" + std::to_string(count));
}

void UIManager::hideDebug() {
    // On a root without a debug node the handle holds the manager's own node, and switching that
    // off would hide the entire UI.
    if (_debugNode && _debugNode.Get() != &node())
        _debugNode->SetActive(false);
}

void UIManager::showDebug() {
    // Nothing in the game shows the debug root; this hides it exactly like hideDebug.
    hideDebug();
}

void UIManager::setDebugPos(int widthIndex, int heightIndex) {
    if (!_debugNode)
        return;
    Node* button = _debugNode->Find("Button");
    if (!button)
        return;
    Vector2 screen = UIScreenSize();
    // The indices step in fifths of the width and tenths of the height from the lower left corner,
    // with a fixed margin. On a 640 x 1136 screen (0, 0) gives (-256, -528) and (2, 5) gives (0,
    // 40).
    button->transform().position = {(0.2f * widthIndex - 0.5f) * screen.x + 64,
                                    (0.1f * heightIndex - 0.5f) * screen.y + 40, 0};
}

}  // namespace tolvaro
