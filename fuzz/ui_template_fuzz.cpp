// Feeds arbitrary bytes to what a downloaded event or offer bundle brings to the screens: the
// bundle container itself, and its templates built into node trees with their widgets, then
// laid out, ray-cast and tapped.
// Run: build/fuzz/fuzz/ui_template_fuzz fuzz/corpus/ui_template -max_total_time=60
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/AssetBundle.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIButton.h"
#include "ui/UIPopupMaskController.h"

using namespace tolvaro;

namespace {

void Exercise(const Template& tmpl) {
    Node& root = ScreenTemplate::Instantiate(tmpl);
    Engine::Instance().Step(0.1);
    Input::RaycastAt({0, 0});
    for (size_t i = 0; i < root.childCount() && i < 4; ++i)
        Input::Tap(*root.GetChild(i));
    Node::Destroy(root);
    Engine::Instance().Step(0.1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(LogLevel::Off);
    ScreenTemplate::Register<UIButton>("UIButton");
    ScreenTemplate::Register<UIPopupMaskController>("UIPopupMaskController");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto tmpl = Template::Parse("Fuzz", bytes))
        Exercise(*tmpl);

    static const auto path = std::filesystem::temp_directory_path() /
                             ("ui_template_fuzz_" + std::to_string(getpid()) + ".bdl");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    if (auto bundle = AssetBundle::LoadFromFile(path)) {
        for (const auto& name : bundle->AssetNames()) {
            if (auto text = bundle->ReadText(name)) {
                if (auto tmpl = Template::Parse(name, *text))
                    Exercise(*tmpl);
            }
        }
    }
    Engine::Instance().Reset();
    return 0;
}
