#pragma once

namespace tolvaro {

// Marker base of every record carried by the event bus. Listeners receive an IEventParam*
// (null when the event carries nothing) and test for the record they expect with dynamic_cast.
// A record belongs to whoever raised the event: listeners must not keep it past their call.
class IEventParam {
  public:
    virtual ~IEventParam() = default;
};

}  // namespace tolvaro
