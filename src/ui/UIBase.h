#pragma once

#include <string_view>

#include "core/Args.h"
#include "data/ResLoader.h"
#include "engine/Component.h"

namespace tolvaro {

// Base of every screen. The UI manager creates a screen from its template, calls Init with an
// empty list and then Open with the caller's arguments; the screen closes itself with Close.
// Each screen class names itself for the template path table:
//   static constexpr std::string_view ClassName = "QKCardPopupController";
class UIBase : public Component {
  public:
    virtual void Init(const Args& args);
    virtual void Close();
    virtual void Open(const Args& args);
    virtual void Hide();
    // Leaves the registry and (unless permanent) destroys the screen and releases its bundle.
    // Runs once; later calls do nothing. Overrides call the base first and then report the
    // screen's end, guarded by IsDestroyed() taken before the base call.
    virtual void DestroySelf();
    virtual void Show(const Args& args);

    void SetUILoader(UILoader loader) { _loader = std::move(loader); }
    const UILoader& loader() const { return _loader; }
    bool IsPermanent() const { return _isPermanent; }
    void SetPermanent(bool permanent) { _isPermanent = permanent; }
    bool IsDestroyed() const { return _destroyed; }

    // A row of one of the screen's lists, made from the part `path` of its template; an empty
    // "Row" when the screen is gone or its template has no such part. Active either way.
    static Node& InstantiateRow(const UIBase* screen, std::string_view path, Node& parent);

  private:
    UILoader _loader;
    bool _isPermanent = false;
    bool _destroyed = false;
};

// Bases that only choose the layer a screen is drawn in.
class UIPanelBase : public UIBase {};
class UISceneBase : public UIBase {};
class UIMaskBase : public UIBase {};
class UIGuideBase : public UIBase {};

}  // namespace tolvaro
