#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/ServiceOwner.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"

namespace tolvaro {

// A single-instance service that is a component on a node of its own, kept across scene loads:
//
//     class GameManager : public SingletonPersistent<GameManager> {
//       protected:
//         void Awake() override {
//             SingletonPersistent::Awake();  // first
//             if (IsDuplicate()) return;
//             ...
//         }
//     };
//
// Instance() returns the held instance, else an active one found in the loaded scenes, else a
// new node named after the type ("GameManager") with a T added. The first component to wake
// becomes the instance and its node is made persistent; a later one destroys its own node.
// Destruction is deferred to the end of the frame (the node may be running code of its own at
// that moment) but the instance is forgotten at once. The instance hangs under the
// ServiceOwner while it is held. Main thread only.
template <class T>
class SingletonPersistent : public Component {
  public:
    static T& Instance() {
        if (SingletonPersistent* held = Held())
            return *static_cast<T*>(held);
        if (T* found = SceneLoader::FindComponent<T>()) {
            Claim(found);
            return *found;
        }
        Node& node = Node::Create(TypeName());
        T& created = node.AddComponent<T>();
        if (Held() == nullptr)
            Claim(&created);  // a subclass whose Awake skipped the base
        return created;
    }

    static bool HasInstance() { return Held() != nullptr; }

    // Destroys the instance's node (at the end of the frame) and forgets it now, so the next
    // Instance() makes a fresh one.
    static void DestroySelf() {
        SingletonPersistent* held = Held();
        if (held == nullptr)
            return;
        Held() = nullptr;
        ServiceOwner::Disown(typeid(T));
        Node::Destroy(held->node());
    }

    // The type's own name, without namespaces: the name of the node Instance() creates.
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

  protected:
    SingletonPersistent() = default;
    ~SingletonPersistent() override {
        if (Held() == this) {
            Held() = nullptr;
            ServiceOwner::Disown(typeid(T));
        }
    }

    void Awake() override {
        if (Held() == nullptr) {
            Claim(this);
        } else if (Held() != this) {
            _duplicate = true;
            Node::Destroy(node());
        }
    }

    // True for a second component of the type, which is on its way out.
    bool IsDuplicate() const { return _duplicate; }

  private:
    // Kept as the base so that the destructor may compare it after T's part is gone.
    static SingletonPersistent*& Held() {
        static SingletonPersistent* instance = nullptr;
        return instance;
    }
    static void Claim(SingletonPersistent* component) {
        Held() = component;
        SceneLoader::DontDestroyOnLoad(component->node());
        ServiceOwner::Adopt(typeid(T), &SingletonPersistent<T>::DestroySelf);
    }

    bool _duplicate = false;
};

}  // namespace tolvaro
