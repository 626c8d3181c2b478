// An append-only store of many small values for the charts of a long run.
#pragma once
#include "block_memory.h"

#include <cstddef>
#include <type_traits>
#include <vector>

// Values in blocks of a fixed size (4096 values): appending never copies what is stored,
// and the memory held is the values plus at most one part-filled block (and,
// for a large store, one part-cut slab: see Block_memory), never the doubling
// of a growing vector (a drawn run keeps a value per event).
template <class Value> class Chunked_store {
    static_assert(std::is_trivial_v<Value>, "blocks are left as allocated: every value is written before it is read");

public:
    static constexpr size_t block_size = 1 << 12;

    void push_back(const Value& value)
    {
        if (count % block_size == 0) New_block();
        blocks.back()[count % block_size] = value;
        ++count;
    }
    // Empty, the memory kept for the values that come next (see Block_memory).
    void clear()
    {
        blocks.clear();
        memory.Clear();
        count = 0;
    }
    // Gives back the memory kept by clear() and not filled again since.
    void Release_spare()
    {
        memory.Release_spare();
        blocks.shrink_to_fit();
    }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Value& operator[](size_t i) const { return blocks[i / block_size][i % block_size]; }
    const Value& back() const { return (*this)[count - 1]; }
    // The last value, to change in place (the store holds one).
    Value& Back() { return blocks[(count - 1) / block_size][(count - 1) % block_size]; }
    // The values of block b (block_size of them, the last one part-filled), to walk without an index each.
    const Value* Block(size_t b) const { return blocks[b]; }
    size_t Bytes() const { return memory.Bytes() + blocks.capacity() * sizeof(Value*); }

    // The first index in [first, size()) whose value is not before key, as
    // std::lower_bound with before(value, key); the values must be ordered by it.
    template <class Key, class Before> size_t Lower_bound(size_t first, const Key& key, Before before) const
    {
        size_t last = count;
        while (first < last) {
            const size_t middle = first + (last - first) / 2;
            if (before((*this)[middle], key)) first = middle + 1;
            else last = middle;
        }
        return first;
    }

private:
    void New_block()
    {
        // Held by memory from the start: a failed push loses nothing.
        blocks.push_back(static_cast<Value*>(memory.New_block()));
    }

    Block_memory memory{block_size * sizeof(Value)};
    std::vector<Value*> blocks;
    size_t count = 0;
};
