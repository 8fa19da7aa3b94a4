#pragma once

#include <memory>

namespace tolvaro {

// Base of engine objects (nodes and components) that others may point at. Anything that can
// outlive one holds a Handle, which reads as null once the object has been destroyed.
class Object {
  public:
    struct Anchor {
        Object* target;
    };

    Object() : _anchor(std::make_shared<Anchor>(Anchor{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _anchor->target = nullptr; }

    const std::shared_ptr<Anchor>& GetAnchor() const { return _anchor; }

  private:
    std::shared_ptr<Anchor> _anchor;
};

// A weak reference to a node or component: null once that object is destroyed.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* object) : _anchor(object ? object->GetAnchor() : nullptr), _object(object) {}

    T* Get() const { return _anchor && _anchor->target ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    void Reset() {
        _anchor.reset();
        _object = nullptr;
    }

  private:
    std::shared_ptr<Object::Anchor> _anchor;
    T* _object = nullptr;
};

}  // namespace tolvaro
