#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace tolvaro {

class Text;

// The red badge with a number on buttons that have news.
class RedPointController : public Component {
  public:
    Handle<Text> numText;

    // Zero or less hides the badge; otherwise it shows the number.
    void SetNum(int num);

  protected:
    void Awake() override;

  private:
    void BindNum();
};

}  // namespace tolvaro
