#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKLocalePopupController;

// One language of the popup: a plain and a selected button (one shown at a time) with labels.
class QKLocaleBtnController : public Component {
  public:
    static constexpr Color SelectedTextColor{0.49019608f, 0.3019608f, 0.10980392f, 1};

    Handle<Button> btn, btnSelected;
    Handle<Text> text, textSelected;

    void Init(int language, QKLocalePopupController* parentCtrl);
    void OnClick();
    int Language() const { return _language; }

  private:
    Handle<QKLocalePopupController> _parentCtrl;
    int _language = 0;
    bool _listening = false;
};

// The language choice. A new language is stored and takes effect through a restart, so that
// every table and text is loaded again; labels are never re-localised in place.
class QKLocalePopupController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKLocalePopupController";

    Handle<QKLocaleBtnController> englishBtn, germanBtn, portugueseBtn, frenchBtn, spanishBtn,
        indonesiaBtn, chineseBtn, polishBtn, italianBtn;

    static QKLocalePopupController* createAndPopup();

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ChangeLanguage(int language);
};

}  // namespace tolvaro
