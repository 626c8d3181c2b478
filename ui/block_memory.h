// Memory for the blocks of an append-only store that may grow to hundreds of megabytes.
#pragma once
#include <cstddef>
#include <vector>

// Hands out blocks of one size. A store's first blocks come one by one from
// the heap; once it holds large_store_bytes, further blocks are cut from
// slabs of slab_bytes that the system is asked to back with huge pages. Each
// fresh 4 KB page costs a fault and its clearing: a long drawn run writing a
// hundred megabytes took some thirty thousand of them, as much time as a
// quarter of its own events, and the clearing pushed the run's random-number
// tables out of the cache. A 2 MB page costs one fault.
// The memory held is what the blocks need plus at most one part-cut slab,
// which is at most a quarter of a large store.
class Block_memory {
public:
    static constexpr size_t slab_bytes = size_t{2} << 20;
    static constexpr size_t large_store_bytes = 4 * slab_bytes;

    explicit Block_memory(size_t block_bytes) : block_bytes(block_bytes) {}
    ~Block_memory() { Clear(); }
    Block_memory(Block_memory&& other) noexcept;
    Block_memory& operator=(Block_memory&& other) noexcept;
    Block_memory(const Block_memory&) = delete;
    Block_memory& operator=(const Block_memory&) = delete;

    // A block of block_bytes, uninitialised, held until Clear.
    void* New_block();
    // Gives every block back.
    void Clear();
    // Memory held, part-cut slab included.
    size_t Bytes() const { return heap_blocks.size() * block_bytes + slabs.size() * slab_bytes; }

private:
    size_t block_bytes;
    std::vector<void*> heap_blocks;
    std::vector<void*> slabs;
    size_t slab_used = slab_bytes;  // of the last slab: none left to cut
};
