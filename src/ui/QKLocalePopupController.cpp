/*
 * Lets the player pick one of nine languages. Init finds the rows in the prefab and adds a button
 * component to each; Open then gives each found row its language number, and a click leads back to
 * ChangeLanguage, which closes the popup or stores the choice and restarts. Init has to run before
 * Open, which skips rows whose handles are empty.
 */
#include "ui/QKLocalePopupController.h"

#include <string>

#include "core/DeviceHelper.h"
#include "core/LocaleManager.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

void QKLocaleBtnController::Init(int language, QKLocalePopupController* parentCtrl) {
    _language = language;
    _parentCtrl = parentCtrl;
    const std::string name = LocaleManager::GetLanguageText(language);
    if (Text* t = text.Get())
        t->text = name;
    if (Text* t = textSelected.Get())
        t->text = name;
    const bool selected = language == LocaleManager::Instance().CurrentLanguage();
    if (Button* b = btnSelected.Get())
        b->node().SetActive(selected);
    if (Button* b = btn.Get())
        b->node().SetActive(!selected);
    if (Text* t = text.Get())
        t->color = selected ? SelectedTextColor : kWhite;
    // Init runs again whenever the popup's Open does. Names and selection are refreshed each time,
    // but the clicks are bound once, so that one tap does not lead to repeated calls.
    if (_listening)
        return;
    _listening = true;
    for (Button* b : {btn.Get(), btnSelected.Get()}) {
        if (b != nullptr)
            BindClick(b, this, &QKLocaleBtnController::OnClick);
    }
}

void QKLocaleBtnController::OnClick() {
    if (QKLocalePopupController* popup = _parentCtrl.Get())
        popup->ChangeLanguage(_language);
}

QKLocalePopupController* QKLocalePopupController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKLocalePopupController>();
}

void QKLocalePopupController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    // Fills a row's component from fixed child paths, such as "English/Btn/Label". A row that is
    // not found gives an empty handle.
    auto button = [&](const char* name) -> Handle<QKLocaleBtnController> {
        Node* row = bind.Find(name);
        if (row == nullptr)
            return {};
        auto& ctrl = row->AddComponent<QKLocaleBtnController>();
        const std::string path(name);
        ctrl.btn = bind.Get<Button>(path + "/Btn");
        ctrl.text = bind.Get<Text>(path + "/Btn/Label");
        ctrl.btnSelected = bind.Get<Button>(path + "/BtnSelected");
        ctrl.textSelected = bind.Get<Text>(path + "/BtnSelected/Label");
        return &ctrl;
    };
    englishBtn = button("English");
    germanBtn = button("German");
    portugueseBtn = button("Portuguese");
    frenchBtn = button("French");
    spanishBtn = button("Spanish");
    indonesiaBtn = button("Indonesia");
    chineseBtn = button("Chinese");
    polishBtn = button("Polish");
    italianBtn = button("Italian");
}

void QKLocalePopupController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // These numbers are what LocaleManager receives for the name, the comparison with the current
    // language and the change, so they have to match its numbering.
    const std::pair<Handle<QKLocaleBtnController>*, int> rows[] = {
        {&englishBtn, 10}, {&germanBtn, 15},  {&portugueseBtn, 28},
        {&frenchBtn, 14},  {&spanishBtn, 34}, {&indonesiaBtn, 20},
        {&chineseBtn, 41}, {&polishBtn, 27},  {&italianBtn, 21},
    };
    for (const auto& [row, language] : rows) {
        if (QKLocaleBtnController* ctrl = row->Get())
            ctrl->Init(language, this);
    }
}

void QKLocalePopupController::ChangeLanguage(int language) {
    LocaleManager& locale = LocaleManager::Instance();
    // Picking the language already in use only closes the popup and spares the player a restart.
    if (language == locale.CurrentLanguage()) {
        Close();
        return;
    }
    // The choice has to be stored before the restart, or the application would come back in the
    // old language.
    locale.SetLanguage(language);
    DeviceHelper::Instance().RestartApplication();
}

}  // namespace tolvaro
