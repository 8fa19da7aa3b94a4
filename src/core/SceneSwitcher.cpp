#include "core/SceneSwitcher.h"

namespace tolvaro {
namespace {

SceneSwitcher*& CurrentSlot() {
    static SceneSwitcher* current = nullptr;
    return current;
}

}  // namespace

SceneSwitcher* SceneSwitcher::Current() {
    return CurrentSlot();
}

SceneSwitcher::SceneSwitcher() {
    CurrentSlot() = this;
}

SceneSwitcher::~SceneSwitcher() {
    if (CurrentSlot() == this)
        CurrentSlot() = nullptr;
}

}  // namespace tolvaro
