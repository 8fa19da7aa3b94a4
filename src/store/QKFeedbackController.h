#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "net/NetRequestProcessor.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class InputField;
class Node;

// The feedback form: the player's message and e-mail address go to the server with the
// reason and product it was opened for. The form closes with the confirmation only once the
// server took the message; on a refusal or no answer the text stays and the error shows. The
// texts are capped in length and never logged. Arguments: 0 reason, 1 product id. Template
// "UI/Store/FeedbackPopup": "ContentInput", "EmailInput", "Warning", "SubmitButton",
// "CloseButton".
class QKFeedbackController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKFeedbackController";
    static constexpr size_t kMaxContentChars = 1000;
    static constexpr size_t kMaxEmailChars = 254;
    static constexpr double kRequestTimeout = 10;

    Handle<InputField> contentInput;
    Handle<InputField> emailInput;
    Handle<Node> warningNode;
    std::string reason;
    std::string productId;

    static QKFeedbackController* CreateAndPopup(std::string reason, std::string productId);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onSubmit();
    bool sending() const { return _processor != nullptr; }

  private:
    void OnReply(const NetManager::S2CPtr& reply);
    void OnFailed(const std::string& error);

    std::unique_ptr<NetRequestProcessor> _processor;
};

// `text` without leading and trailing white space, cut to at most `maxChars` code points.
std::string TrimAndCap(std::string_view text, size_t maxChars);

}  // namespace tolvaro
