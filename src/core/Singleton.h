#pragma once

#include <memory>
#include <typeinfo>

#include "core/ServiceTeardown.h"

namespace tolvaro {

// A plain single-instance service, created on first use and kept until released:
//
//     class CardManager : public Singleton<CardManager> {
//         friend class Singleton<CardManager>;  // when the constructor is private
//         ...
//     };
//
// A service that needs clean-up declares its own static Release() that does the clean-up and
// then calls Singleton<T>::Release(). Main thread only.
template <class T>
class Singleton {
  public:
    // Reaching a released service while every service is being torn down (ServiceTeardown)
    // logs an error, and the new instance is dropped again when the teardown ends.
    static T& Instance() {
        auto& held = Held();
        if (!held) {
            held.reset(new T());
            if (ServiceTeardown::Active())
                ServiceTeardown::NoteCreated(typeid(T).name(), &T::Release);
        }
        return *held;
    }

    static bool HasInstance() { return Held() != nullptr; }

    // Forgets the instance (and frees it); the next Instance() creates a fresh one. Must not be
    // called from inside a member function of the instance itself.
    static void Release() {
        // Moved out first, so that a destructor that asks for the service sees none.
        std::unique_ptr<T> old = std::move(Held());
    }

  protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  private:
    static std::unique_ptr<T>& Held() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

// A single-instance service that lives for the whole process: the application's self-restart
// releases every Singleton but leaves these alone, so what they have worked out stays valid.
template <class T>
class SingletonOnce {
  public:
    static T& Instance() {
        auto& held = Held();
        if (!held)
            held.reset(new T());
        return *held;
    }

    static bool HasInstance() { return Held() != nullptr; }

    // Tests only, to start each case from a fresh instance; no code of the client calls it.
    static void ReleaseForTests() { std::unique_ptr<T> old = std::move(Held()); }

  protected:
    SingletonOnce() = default;
    ~SingletonOnce() = default;
    SingletonOnce(const SingletonOnce&) = delete;
    SingletonOnce& operator=(const SingletonOnce&) = delete;

  private:
    static std::unique_ptr<T>& Held() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

}  // namespace tolvaro
