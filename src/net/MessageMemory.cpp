#include "net/MessageMemory.h"

#include <algorithm>
#include <boost/json/memory_resource.hpp>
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
        for (;;) {
            if (!_blocks.empty()) {
                auto& block = _blocks.back();
                const auto base = reinterpret_cast<uintptr_t>(block.data.get());
                const size_t at = ((base + _used + align - 1) & ~(align - 1)) - base;
                if (at <= block.size && bytes <= block.size - at) {
                    _total += at - _used + bytes;
                    _used = at + bytes;
                    return block.data.get() + at;
                }
            }
            const size_t previous = _blocks.empty() ? kFirstBlock / 2 : _blocks.back().size;
            add(std::max(previous * 2, bytes + align));
        }
    }

    void rewind() {
        if (_blocks.size() > 1 || (_blocks.size() == 1 && _blocks.front().size > kKept)) {
            const size_t need = std::min(std::max(_total, kFirstBlock), kKept);
            _blocks.clear();
            if (_total <= kKept)
                add(need);
        }
        _used = 0;
        _total = 0;
    }

    int holds = 0;

  private:
    // Not zero-filled: every byte handed out is written by its user first.
    void add(size_t size) {
        _blocks.push_back({std::unique_ptr<std::byte[]>(new std::byte[size]), size});
        _used = 0;
    }

    struct Block {
        std::unique_ptr<std::byte[]> data;
        size_t size = 0;
    };
    std::vector<Block> _blocks;
    size_t _used = 0;   // in the last block
    size_t _total = 0;  // since the last rewind, for the size of the block to keep
};

thread_local Arena t_arena;
thread_local bool t_parsing = false;
thread_local bool t_releasing = false;

class Resource final : public boost::json::memory_resource {
    void* do_allocate(size_t bytes, size_t align) override {
        if (t_parsing)
            return t_arena.allocate(bytes, align);
        return ::operator new(bytes, std::align_val_t(align));
    }

    void do_deallocate(void* p, size_t /*bytes*/, size_t align) override {
        if (t_parsing || t_releasing)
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
    if (--t_arena.holds == 0)
        t_arena.rewind();
}

MessageMemory::Parse::Parse() : _outer(!t_parsing) {
    t_parsing = true;
}

MessageMemory::Parse::~Parse() {
    if (_outer)
        t_parsing = false;
}

MessageMemory::Release::Release() : _outer(!t_releasing) {
    t_releasing = true;
}

MessageMemory::Release::~Release() {
    if (_outer)
        t_releasing = false;
}

}  // namespace tolvaro::pomelo
