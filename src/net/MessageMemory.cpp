#include "net/MessageMemory.h"

#include <algorithm>
#include <boost/json/memory_resource.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace tolvaro::pomelo {
namespace {

// Bump allocation from a list of blocks. Rewinding keeps what is used again: one block of the
// size the last messages needed, up to kKept; a bigger need is given back to the heap.
class Arena {
  public:
    static constexpr size_t kFirstBlock = 16 * 1024;
    static constexpr size_t kKept = 1024 * 1024;

    void* allocate(size_t bytes, size_t align) {
        const uintptr_t at = (_next + align - 1) & ~(uintptr_t{align} - 1);
        if (at >= _next && at <= _end && bytes <= _end - at && _end != 0) [[likely]] {
            _next = at + bytes;
            return reinterpret_cast<void*>(at);
        }
        return grow(bytes, align);
    }

    void rewind() {
        if (_blocks.empty())
            return;
        const size_t total = _full + (_next - Base(_blocks.back()));
        if (_blocks.size() > 1 || _blocks.front().size > kKept) {
            _blocks.clear();
            _full = 0;
            if (total <= kKept)
                add(std::min(std::max(total, kFirstBlock), kKept));
            else
                _next = _end = 0;
            return;
        }
        _next = Base(_blocks.back());
    }

    int holds = 0;

  private:
    struct Block {
        std::unique_ptr<std::byte[]> data;
        size_t size = 0;
    };
    static uintptr_t Base(const Block& block) {
        return reinterpret_cast<uintptr_t>(block.data.get());
    }

    void* grow(size_t bytes, size_t align) {
        if (!_blocks.empty())
            _full += _next - Base(_blocks.back());
        const size_t previous = _blocks.empty() ? kFirstBlock / 2 : _blocks.back().size;
        add(std::max(previous * 2, bytes + align));
        return allocate(bytes, align);
    }

    // Not zero-filled: every byte handed out is written by its user first.
    void add(size_t size) {
        _blocks.push_back({std::unique_ptr<std::byte[]>(new std::byte[size]), size});
        _next = Base(_blocks.back());
        _end = _next + size;
    }

    std::vector<Block> _blocks;
    uintptr_t _next = 0;  // the free part of the last block
    uintptr_t _end = 0;
    size_t _full = 0;  // bytes used in the blocks before the last, since the last rewind
};

thread_local Arena t_arena;
// The arena while this thread parses, else null. Constant-initialised, so reading it costs no
// check that the thread's copy was made: it is read on every allocation.
thread_local Arena* t_parsing = nullptr;

class Resource final : public boost::json::memory_resource {
    void* do_allocate(size_t bytes, size_t align) override {
        if (Arena* arena = t_parsing) [[likely]]
            return arena->allocate(bytes, align);
        return ::operator new(bytes, std::align_val_t(align));
    }

    void do_deallocate(void* p, size_t /*bytes*/, size_t align) override {
        if (t_parsing != nullptr)
            return;
        ::operator delete(p, std::align_val_t(align));
    }

    bool do_is_equal(const memory_resource& other) const noexcept override {
        return this == &other;
    }
};

Resource& TheResource() {
    // Never destroyed: copies kept by handlers may be freed during static destruction.
    static Resource* resource = new Resource;
    return *resource;
}

}  // namespace

boost::json::storage_ptr MessageMemory::Storage() {
    return boost::json::storage_ptr(&TheResource());
}

MessageMemory::Hold::Hold() {
    ++t_arena.holds;
}

MessageMemory::Hold::~Hold() {
    Arena& arena = t_arena;
    if (--arena.holds == 0)
        arena.rewind();
}

MessageMemory::Parse::Parse() : _outer(t_parsing == nullptr) {
    t_parsing = &t_arena;
}

MessageMemory::Parse::~Parse() {
    if (_outer)
        t_parsing = nullptr;
}

void MessageMemory::LetGo(boost::json::value& tree) {
    if (tree.storage().get() != &TheResource()) {
        tree = nullptr;
        return;
    }
    // Ends the tree's lifetime without its destructor: all it owns is arena memory, and its
    // memory pointer counts no references. A null value takes its place.
    ::new (static_cast<void*>(&tree)) boost::json::value();
}

}  // namespace tolvaro::pomelo
