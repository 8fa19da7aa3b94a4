#pragma once

#include <typeinfo>

#include "core/ServiceOwner.h"

namespace tolvaro {

// A plain single-instance service, created on first use and kept until released:
//
//     class CardManager : public Singleton<CardManager> {
//         friend class Singleton<CardManager>;  // when the constructor is private
//         ...
//     };
//
// A service that needs clean-up declares its own static Release() that does the clean-up and
// then calls Singleton<T>::Release(). The instance hangs under the ServiceOwner from its
// creation to its release; the slot itself is a plain pointer, so static teardown never runs
// a service's destructor. Main thread only.
template <class T>
class Singleton {
  public:
    // Reaching a released service while the owner releases every service logs an error, and
    // the new instance is dropped again when that release ends.
    static T& Instance() {
        T*& held = Held();
        if (!held) {
            held = new T();
            ServiceOwner::Adopt(typeid(T), &T::Release);
        }
        return *held;
    }

    static bool HasInstance() { return Held() != nullptr; }

    // Forgets the instance (and frees it); the next Instance() creates a fresh one. Must not be
    // called from inside a member function of the instance itself.
    static void Release() {
        // Forgotten first, so that a destructor that asks for the service sees none.
        T* old = Held();
        if (!old)
            return;
        Held() = nullptr;
        ServiceOwner::Disown(typeid(T));
        delete old;
    }

  protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  private:
    static T*& Held() {
        static T* instance = nullptr;
        return instance;
    }
};

}  // namespace tolvaro
