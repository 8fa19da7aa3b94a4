/*
 * Shows the reward for a friend who joined and collects it through a RewardClaim. Open fills the
 * texts from the reward and asks for the friend's picture, which may arrive later and lands in the
 * image through a Handle. The collect button starts the claim, whose outcome decides whether the
 * popup stays, closes at once or closes when the claim ends.
 */
#include "social/QKNewJoinController.h"

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetUi.h"
#include "social/AvatarAndNameHelper.h"
#include "social/SocialWidgets.h"
#include "ui/UIManager.h"

#include <boost/json.hpp>

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKNewJoinController";

// Gives an empty text when the reward has no data, the key is absent or its value is not a string,
// so callers need only test for empty.
std::string DataText(const Reward& reward, const char* key) {
    const json::value* v = reward.data ? reward.data->if_contains(key) : nullptr;
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}
}  // namespace

QKNewJoinController* QKNewJoinController::createAndPopup(const Reward& reward,
                                                         std::function<void()> closeCallback) {
    return UIManager::Instance().OpenPopup<QKNewJoinController>({reward, std::move(closeCallback)});
}

void QKNewJoinController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    titleLabel = bind.Get<Text>("Title");
    contentLabel = bind.Get<Text>("Content");
    spinLabel = bind.Get<Text>("SpinLabel");
    buttonLabel1 = bind.Get<Text>("CollectButton/Label");
    lightImage = bind.Get<Image>("Light");
    defaultHead = bind.Get<Image>("DefaultHead");
    fbHead = bind.Get<Image>("FbHead");
    avatarImage = bind.Get<Image>("FbHead/Avatar");
    BindClick(bind.Get<Button>("CollectButton"), this, &QKNewJoinController::onClickCollect);
}

void QKNewJoinController::Open(const Args& args) {
    inviteReward = ArgAt<Reward>(args, 0);
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    // The default head is the starting state; it gives way further down only when the reward
    // carries an "fbId".
    social::Show(fbHead, false);
    social::Show(defaultHead, true);
    // Without a reward the texts stay as they are and nothing is logged; the collect button then
    // does nothing either.
    if (!inviteReward)
        return;
    // Only the first item counts towards the number shown: items of 30 and 5 give "+30". A missing
    // or empty list gives 0.
    const int64_t n = inviteReward->items && !inviteReward->items->empty()
                          ? inviteReward->items->front().itemCount
                          : 0;
    const std::string name = DataText(*inviteReward, "name");
    if (Text* t = contentLabel.Get())
        t->text = LocaleManager::LFormat("join_popup_desc1", social::DisplayName(name), n);
    if (Text* t = spinLabel.Get())
        t->text = "+" + std::to_string(n);
    const std::string fbId = DataText(*inviteReward, "fbId");
    if (!fbId.empty()) {
        social::Show(fbHead, true);
        social::Show(defaultHead, false);
        Handle<Image> target = avatarImage;
        AvatarAndNameHelper::Instance().GetFBAvatarSprite(
            fbId,
            [target](const AvatarPicturePtr& picture) {
                // The handle is to the image, not the popup, so a picture that comes after the
                // image is gone is ignored, as is an empty picture.
                if (Image* image = target.Get(); image && picture) {
                    image->sprite = picture->key;
                    // The node takes the picture's own size and is then scaled, so a 200 by 200
                    // picture appears as 160 by 160.
                    image->node().transform().size = {static_cast<float>(picture->width),
                                                      static_cast<float>(picture->height)};
                    image->node().transform().scale = {0.8f, 0.8f, 1};
                }
            },
            kPictureSize);
    }
    LogManager::logInviteReward(name, static_cast<int>(n), static_cast<int>(inviteReward->reason));
}

// Multiplying by the frame time keeps the turn independent of the frame rate: at -3 degrees a
// second a full turn takes 120 seconds.
void QKNewJoinController::Update() {
    if (Image* light = lightImage.Get())
        light->node().transform().rotation.z +=
            kLightDegreesPerSecond * static_cast<float>(Time::deltaTime());
}

void QKNewJoinController::onClickCollect() {
    if (!inviteReward)
        return;
    Handle<QKNewJoinController> self(this);
    // Returns true only for a reply that brings items. A time-out leaves the popup open; a refusal
    // shows its error code and closes, and a reply without items closes without a notice.
    auto answered = [self](const RewardClaim::Result& result) {
        QKNewJoinController* c = self.Get();
        if (!c || result.outcome == RewardClaim::Outcome::TimedOut)
            return false;
        if (result.outcome == RewardClaim::Outcome::Refused) {
            const int code = result.reply->getErrorCode();
            Log::Info(kTag, "get new joined reward error,code is :" + std::to_string(code));
            NetUi::Current().ShowNotice(code, nullptr, 0);
            c->Close();
            return false;
        }
        if (!result.items) {
            c->Close();
            return false;
        }
        // The popup is not closed here, because the claim is its member and would go with it; the
        // last callback given to Start does the closing.
        c->FakeHide(false);
        return true;
    };
    claim.Start(inviteReward->id, "invite_friend", answered, [self] {
        if (self)
            self->Close();
    });
}

void QKNewJoinController::OnDestroy() {
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
