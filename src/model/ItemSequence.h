#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/Item.h"
#include "model/Reward.h"

namespace tolvaro {

// Walks a list one element at a time: the process function gets each element with a
// continuation and calls it, at once or later (after a popup closes), to move on. After the
// last element `onFinished` runs once. A process function that never continues stops the walk.
//
// The walk is a loop, not a chain of calls: a continuation called from inside the process
// function only marks the step done, so a long list never grows the stack. Each continuation
// counts once; calling it again does nothing.
template <typename T>
class Sequence : public std::enable_shared_from_this<Sequence<T>> {
  public:
    using Continuation = std::function<void()>;
    using ProcessFn = std::function<void(const T& element, Continuation next)>;

    static std::shared_ptr<Sequence> Start(std::vector<T> elements, ProcessFn process,
                                           std::function<void()> onFinished) {
        std::shared_ptr<Sequence> seq(
            new Sequence(std::move(elements), std::move(process), std::move(onFinished)));
        if (seq->_elements.empty() || !seq->_process)
            seq->Finish();
        else
            seq->Process();
        return seq;
    }
    static std::shared_ptr<Sequence> Start(const std::optional<std::vector<T>>& elements,
                                           ProcessFn process, std::function<void()> onFinished) {
        return Start(elements ? *elements : std::vector<T>{}, std::move(process),
                     std::move(onFinished));
    }

    int32_t Index() const { return _index; }
    bool Finished() const { return _finished; }

  private:
    Sequence(std::vector<T> elements, ProcessFn process, std::function<void()> onFinished)
        : _elements(std::move(elements)),
          _process(std::move(process)),
          _onFinished(std::move(onFinished)) {}

    void Process() {
        _running = true;
        while (static_cast<size_t>(_index) < _elements.size()) {
            const T& element = _elements[static_cast<size_t>(_index)];
            ++_index;
            const int32_t step = _index;
            _continuedInside = false;
            auto self = this->shared_from_this();
            _process(element, [self, step, used = std::make_shared<bool>(false)] {
                if (*used || step != self->_index)
                    return;
                *used = true;
                if (self->_running)
                    self->_continuedInside = true;
                else
                    self->Process();
            });
            if (!_continuedInside) {
                _running = false;
                return;  // resumed by the continuation later, or never
            }
        }
        _running = false;
        Finish();
    }

    void Finish() {
        if (_finished)
            return;
        _finished = true;
        if (_onFinished)
            _onFinished();
    }

    std::vector<T> _elements;
    ProcessFn _process;
    std::function<void()> _onFinished;
    int32_t _index = 0;
    bool _running = false;
    bool _continuedInside = false;
    bool _finished = false;
};

using ItemSequence = Sequence<Item>;
using RewardSequence = Sequence<Reward>;

}  // namespace tolvaro
