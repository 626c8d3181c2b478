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

Block_memory::~Block_memory() { Free_all(); }

Block_memory::Block_memory(Block_memory&& other) noexcept
    : block_bytes(other.block_bytes),
      heap_blocks(std::move(other.heap_blocks)),
      slabs(std::move(other.slabs)),
      spare_heap(std::move(other.spare_heap)),
      spare_slabs(std::move(other.spare_slabs)),
      slab_used(other.slab_used)
{
    for (std::vector<void*>* list : {&other.heap_blocks, &other.slabs, &other.spare_heap, &other.spare_slabs}) list->clear();
    other.slab_used = slab_bytes;
}

Block_memory& Block_memory::operator=(Block_memory&& other) noexcept
{
    if (this != &other) {
        Free_all();
        block_bytes = other.block_bytes;
        std::swap(heap_blocks, other.heap_blocks);
        std::swap(slabs, other.slabs);
        std::swap(spare_heap, other.spare_heap);
        std::swap(spare_slabs, other.spare_slabs);
        std::swap(slab_used, other.slab_used);
    }
    return *this;
}

namespace {

// Moves the last of from to the end of to; a failed push leaves both as they were.
void* Take_last(std::vector<void*>& from, std::vector<void*>& to)
{
    to.push_back(from.back());
    from.pop_back();
    return to.back();
}

// Adds fresh to list; if the list cannot grow, frees it and fails.
template <class Free> void* Hold(std::vector<void*>& list, void* fresh, Free free)
{
    try {
        list.push_back(fresh);
    } catch (...) {
        free(fresh);
        throw;
    }
    return fresh;
}

}  // namespace

void* Block_memory::New_block()
{
    const bool sliceable = block_bytes <= slab_bytes && slab_bytes % block_bytes == 0;
    if (!sliceable || In_use() < large_store_bytes) {
        if (!spare_heap.empty()) return Take_last(spare_heap, heap_blocks);
        return Hold(heap_blocks, ::operator new(block_bytes), [](void* block) { ::operator delete(block); });
    }
    if (slab_used == slab_bytes) {
        if (!spare_slabs.empty()) Take_last(spare_slabs, slabs);
        else Hold(slabs, New_slab(), Delete_slab);
        slab_used = 0;
    }
    void* const block = static_cast<char*>(slabs.back()) + slab_used;
    slab_used += block_bytes;
    return block;
}

void Block_memory::Clear()
{
    try {
        spare_heap.reserve(spare_heap.size() + heap_blocks.size());
        spare_slabs.reserve(spare_slabs.size() + slabs.size());
    } catch (...) {
        Free_all();  // no room to list them as kept: given back instead
        return;
    }
    spare_heap.insert(spare_heap.end(), heap_blocks.begin(), heap_blocks.end());
    spare_slabs.insert(spare_slabs.end(), slabs.begin(), slabs.end());
    heap_blocks.clear();
    slabs.clear();
    slab_used = slab_bytes;
}

// Gives back every block and slab of the two lists, and the lists' own memory.
static void Free_blocks(std::vector<void*>& heap_list, std::vector<void*>& slab_list)
{
    for (void* block : heap_list) ::operator delete(block);
    for (void* slab : slab_list) Delete_slab(slab);
    for (std::vector<void*>* list : {&heap_list, &slab_list}) {
        list->clear();
        list->shrink_to_fit();
    }
}

void Block_memory::Release_spare() { Free_blocks(spare_heap, spare_slabs); }

void Block_memory::Free_all()
{
    Free_blocks(heap_blocks, slabs);
    slab_used = slab_bytes;
    Release_spare();
}
