#pragma once

#include <boost/json/fwd.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The dim mask behind one popup: a full-screen image whose opacity is faded in.
class UIPopupMaskController : public Component, public TemplateComponent {
  public:
    static constexpr double kFadeInSeconds = 0.5;
    static constexpr double kTransparentSeconds = 0.3;

    Handle<Image> background;  // the image on the mask's node unless the template names one

    void Show(int alpha);
    void Hide(bool dontClose);
    void OnHideOver();
    void SetTransparent();
    bool dontClose() const { return _dontClose; }

    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void OnDestroy() override;

  private:
    void ResolveBackground();
    void FadeTo(float alpha, double seconds);
    bool _dontClose = false;
    std::string _backgroundPath;
};

// The full-screen input blocker: active exactly while at least one hold is taken.
class InteractMaskController : public Component {
  public:
    void Mask(bool mask);
    bool isForbidTouch() const { return _refCnt > 0; }
    int refCount() const { return _refCnt; }

  private:
    int _refCnt = 0;
};

}  // namespace tolvaro
