#pragma once

#include <cstdint>

namespace tolvaro {

// What the pet screen offers the pieces shown on it (its pet cells and the skill tip): the
// lock that holds taps and swipes while an animation runs, and hatching an owned egg.
class PetScreenInterface {
  public:
    virtual ~PetScreenInterface() = default;
    virtual bool isAnimating() const = 0;
    virtual void setAnimating(bool animating) = 0;
    virtual void onHatchEgg(int32_t petId) = 0;
};

}  // namespace tolvaro
