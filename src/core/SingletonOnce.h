#pragma once

#include "engine/Component.h"
#include "engine/Node.h"

namespace tolvaro {

// A scene-local single-instance component: the first one to wake becomes the instance and stays
// it until it is destroyed with its scene; a later one destroys its own node at the end of the
// frame. Nothing ever creates one on request, so Instance() is null while none is in a scene.
// Main thread only.
template <class T>
class SingletonOnce : public Component {
  public:
    static T* Instance() { return Held() ? static_cast<T*>(Held()) : nullptr; }
    static bool HasInstance() { return Held() != nullptr; }

  protected:
    SingletonOnce() = default;
    ~SingletonOnce() override {
        if (Held() == this)
            Held() = nullptr;
    }

    void Awake() override {
        if (Held() == nullptr)
            Held() = this;
        else if (Held() != this)
            Node::Destroy(node());
    }

  private:
    static SingletonOnce*& Held() {
        static SingletonOnce* instance = nullptr;
        return instance;
    }
};

}  // namespace tolvaro
