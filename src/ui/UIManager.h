#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/Args.h"
#include "core/IEventParam.h"
#include "data/ResLoader.h"
#include "data/ResManager.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "ui/UIBase.h"
#include "ui/UIPathHelper.h"
#include "ui/UIPopupBase.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {

class UITipsBase;

// Owns the game's screens: opens them by class from their templates, numbers and registers
// each instance, hangs it under the layer root its base class selects, gives popups their dim
// masks and counts them, and holds the input blocker. A component on a persistent node (the UI
// root, "UIRoot"), created on first use. Main thread only.
class UIManager : public Component {
  public:
    // One per class with at least one open instance.
    struct UIInstanceInfo {
        std::type_index _type = typeid(void);
        std::string _name;
        std::vector<Handle<UIBase>> _instances;

        void Add(std::type_index type, std::string_view name, UIBase& instance);
        bool Remove(const UIBase& instance);
        UIBase* GetFirst() const;
        UIBase* GetLast() const;
        int InstanceCount() const { return static_cast<int>(_instances.size()); }
        std::string GetInstanceName(const UIBase& instance) const;
        void CloseAll();
    };

    static UIManager& Instance();
    static bool HasInstance();
    // Destroys the manager with every screen (restart).
    static void DestroySelf();

    template <class T>
    T* OpenUI(const Args& args = {}) {
        UIBase* ui = LoadUI(KeyOf<T>(), T::ClassName, [](Node& node) -> UIBase& {
            if (T* own = node.GetComponent<T>())
                return *own;
            return node.AddComponent<T>();
        });
        if (!ui)
            return nullptr;
        Handle<UIBase> alive(ui);
        ui->Open(args);
        return alive ? dynamic_cast<T*>(ui) : nullptr;
    }
    template <class T>
    T* OpenPopup(const Args& args = {}) {
        T* popup = OpenUI<T>(args);
        if (!popup)
            return nullptr;
        AfterOpenPopup(KeyOf<T>(), *popup);
        return popup;
    }
    template <class T>
    T* OpenPanel(const Args& args = {}) {
        return OpenUI<T>(args);
    }
    template <class T>
    T* OpenTips(const Args& args = {}) {
        return OpenUI<T>(args);
    }
    template <class T>
    T* OpenGuide(const Args& args = {}) {
        return OpenUI<T>(args);
    }
    template <class T>
    void CloseUI() {
        if (auto it = _uiDict.find(KeyOf<T>()); it != _uiDict.end()) {
            UIInstanceInfo copy = it->second;
            copy.CloseAll();
        }
    }
    template <class T>
    bool ExistsUI() const {
        return _uiDict.contains(KeyOf<T>());
    }
    template <class T>
    T* FindUI(bool findLast = false) const {
        auto it = _uiDict.find(KeyOf<T>());
        if (it == _uiDict.end())
            return nullptr;
        // The class's entry holds only instances attached as T.
        return static_cast<T*>(findLast ? it->second.GetLast() : it->second.GetFirst());
    }
    template <class T>
    int InstanceCount() const {
        auto it = _uiDict.find(KeyOf<T>());
        return it == _uiDict.end() ? 0 : it->second.InstanceCount();
    }

    void ForbidInteract(bool forbid);
    bool canTouchPanel() const;
    void OnBeginClosePopup(UIPopupBase& popup);
    void OnUIClosed(UIBase& ui, bool isPermanent);
    void onOpenPopupUI() { ++_popUpCount; }
    void onClosePopupUI() {
        if (_popUpCount > 0)
            --_popUpCount;
    }
    int popUpCount() const { return _popUpCount; }

    static void AddButtonClickSound(Node& target);
    static void GetAllButtonAddListener(const std::function<void()>& action);

    void hideDebug();
    void showDebug();
    void setDebugPos(int widthIndex, int heightIndex);

    Node* GuideNode() const { return _guideNode.Get(); }
    Handle<Component> topUIController;
    TemplatePtr maskPrefab;
    Handle<InteractMaskController> interactMask;

    // The mask of an open popup by instance name, or null.
    UIPopupMaskController* MaskOf(const std::string& instanceName) const;
    size_t MaskCount() const { return _maskDict.size(); }

    // The UI size that screens are laid out in: 640 wide, as tall as the screen's shape gives.
    static Vector2 UIScreenSize();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // A screen class as the registry keys it, its hash worked out once per class: screens are
    // looked up by class many times a frame, and hashing a class hashes its mangled name.
    struct TypeKey {
        std::type_index type;
        size_t hash;
        bool operator==(const TypeKey& other) const { return type == other.type; }
    };
    struct TypeKeyHash {
        size_t operator()(const TypeKey& key) const { return key.hash; }
    };
    template <class T>
    static const TypeKey& KeyOf() {
        static const TypeKey key{typeid(T), std::type_index(typeid(T)).hash_code()};
        return key;
    }

    // No input while the client restarts; the restart scene's release lifts it with the UI.
    void OnRestartApp(IEventParam*);
    using Attach = std::function<UIBase&(Node&)>;
    UIBase* LoadUI(const TypeKey& type, std::string_view className, const Attach& attach);
    void AfterOpenPopup(const TypeKey& type, UIPopupBase& popup);
    Node& LayerFor(const UIBase& ui);

    Handle<Node> _sceneNode, _panelNode, _popupNode, _highestPopupNode, _tipsNode, _maskNode,
        _guideNode, _debugNode;
    int _popUpCount = 0;
    std::unordered_map<TypeKey, UIInstanceInfo, TypeKeyHash> _uiDict;
    std::map<std::string, Handle<UIPopupMaskController>> _maskDict;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
