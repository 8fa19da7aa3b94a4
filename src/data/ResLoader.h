#pragma once

#include <string>

#include "engine/Assets.h"

namespace tolvaro {

// The result of loading a screen template: which bundle holds it (released when the screen is
// destroyed), the template's name and the template, or null when it could not be loaded.
struct ResLoader {
    std::string AssetName;
    std::string PrefabName;
    TemplatePtr PrefabObj;
};

// A ResLoader that also names the screen class it was loaded for.
struct UILoader : ResLoader {
    std::string UIType;

    static UILoader Create(std::string uiType, const ResLoader& resLoader) {
        UILoader loader;
        static_cast<ResLoader&>(loader) = resLoader;
        loader.UIType = std::move(uiType);
        return loader;
    }
};

}  // namespace tolvaro
