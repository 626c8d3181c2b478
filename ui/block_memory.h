// Memory for the blocks of an append-only store that may grow to hundreds of megabytes.
#pragma once
#include <cstddef>
#include <vector>

// Hands out blocks of one size. A store's first blocks come one by one from
// the heap; once it holds large_store_bytes, further blocks are cut from
// slabs of slab_bytes that the system is asked to back with huge pages.
// Memory the system hands over fresh costs a fault and its clearing for each
// 4 KB page: a long drawn run writing a hundred megabytes took some thirty
// thousand of them, and the clearing pushed the run's own random-number
// tables out of the cache. A 2 MB page costs one fault; memory kept from the
// run before costs none, so a cleared store keeps its blocks for the next
// run until told to give back what it has not taken again.
// In use: what the blocks need plus at most one part-cut slab, which is at
// most a quarter of a large store.
class Block_memory {
public:
    static constexpr size_t slab_bytes = size_t{2} << 20;
    static constexpr size_t large_store_bytes = 4 * slab_bytes;

    explicit Block_memory(size_t block_bytes) : block_bytes(block_bytes) {}
    ~Block_memory();
    Block_memory(Block_memory&& other) noexcept;
    Block_memory& operator=(Block_memory&& other) noexcept;
    Block_memory(const Block_memory&) = delete;
    Block_memory& operator=(const Block_memory&) = delete;

    // A block of block_bytes, uninitialised (or as the last run left it).
    void* New_block();
    // Every block free to be handed out again, the memory kept.
    void Clear();
    // Gives back the kept blocks not handed out again since Clear.
    void Release_spare();
    // Memory held: in use (part-cut slab included) and kept.
    size_t Bytes() const { return In_use() + spare_heap.size() * block_bytes + spare_slabs.size() * slab_bytes; }

private:
    size_t In_use() const { return heap_blocks.size() * block_bytes + slabs.size() * slab_bytes; }
    void Free_all();

    size_t block_bytes;
    std::vector<void*> heap_blocks, slabs;        // in use
    std::vector<void*> spare_heap, spare_slabs;  // kept from before the last Clear
    size_t slab_used = slab_bytes;               // of the last slab: none left to cut
};
