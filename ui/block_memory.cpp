#include "block_memory.h"

#include <cstdint>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// A slab aligned to its size (a huge page must be), marked for huge pages.
void* New_slab()
{
    constexpr size_t size = Block_memory::slab_bytes;
#ifdef __linux__
    // Twice the size mapped, the aligned middle kept: mmap aligns to 4 KB only.
    void* const mapped = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + size - 1) & ~std::uintptr_t{size - 1};
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = start + 2 * size - (aligned + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    // Only a hint: without huge pages the slab works as ordinary memory.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
#else
    return ::operator new(size, std::align_val_t{size});
#endif
}

void Delete_slab(void* slab)
{
#ifdef __linux__
    munmap(slab, Block_memory::slab_bytes);
#else
    ::operator delete(slab, std::align_val_t{Block_memory::slab_bytes});
#endif
}

}  // namespace

Block_memory::Block_memory(Block_memory&& other) noexcept
    : block_bytes(other.block_bytes),
      heap_blocks(std::move(other.heap_blocks)),
      slabs(std::move(other.slabs)),
      slab_used(other.slab_used)
{
    other.heap_blocks.clear();
    other.slabs.clear();
    other.slab_used = slab_bytes;
}

Block_memory& Block_memory::operator=(Block_memory&& other) noexcept
{
    if (this != &other) {
        Clear();
        block_bytes = other.block_bytes;
        std::swap(heap_blocks, other.heap_blocks);
        std::swap(slabs, other.slabs);
        std::swap(slab_used, other.slab_used);
    }
    return *this;
}

void* Block_memory::New_block()
{
    const bool sliceable = block_bytes <= slab_bytes && slab_bytes % block_bytes == 0;
    if (!sliceable || Bytes() < large_store_bytes) {
        void* const block = ::operator new(block_bytes);
        try {
            heap_blocks.push_back(block);
        } catch (...) {
            ::operator delete(block);
            throw;
        }
        return block;
    }
    if (slab_used == slab_bytes) {
        void* const slab = New_slab();
        try {
            slabs.push_back(slab);
        } catch (...) {
            Delete_slab(slab);
            throw;
        }
        slab_used = 0;
    }
    void* const block = static_cast<char*>(slabs.back()) + slab_used;
    slab_used += block_bytes;
    return block;
}

void Block_memory::Clear()
{
    for (void* block : heap_blocks) ::operator delete(block);
    for (void* slab : slabs) Delete_slab(slab);
    heap_blocks.clear();
    heap_blocks.shrink_to_fit();
    slabs.clear();
    slabs.shrink_to_fit();
    slab_used = slab_bytes;
}
