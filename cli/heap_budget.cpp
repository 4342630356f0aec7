// The heap count behind limitRequestHeap: the program's own operator new and
// delete, which keep the bytes of every live block (as the allocator sizes
// it) in one process-wide counter.
//
// The library charges its large tables to the request's budget as it grows
// them and refuses at the budget; this counter covers everything else a
// request allocates (its texts and their copies, the objects read from them,
// the expression trees, the transducers and products of the properties), so
// the process never holds much more than the requests may. A small block may
// pass the limit by a fixed margin: a request that has just been refused can
// still unwind and write its answer. Whatever is freed, on any thread, is
// taken off the count.
// Tested by tests/cli/program_test.cpp.
#include "cli/heap_budget.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "common/budget.h"

namespace {

std::atomic<std::size_t> heapBytes{0};                                       // live blocks, as sized by the allocator
std::atomic<std::size_t> requestLimit{static_cast<std::size_t>(-1)};         // the limit; none until set
constexpr std::size_t kSmallBlock = std::size_t{64} << 10;                   // blocks up to this size may use the margin
constexpr std::size_t kMargin = std::size_t{16} << 20;                       // how far small blocks may pass the limit

// Whether an allocation of `size` bytes on this thread must be refused.
bool overBudget(std::size_t size) {
  if (orvex::detail::armedMemoryBudget == nullptr) return false;  // not answering a request
  const std::size_t limit = requestLimit.load(std::memory_order_relaxed);
  const std::size_t held = heapBytes.load(std::memory_order_relaxed);
  const std::size_t allowed = size <= kSmallBlock && limit <= static_cast<std::size_t>(-1) - kMargin ? limit + kMargin
                                                                                                     : limit;
  return held > allowed || size > allowed - held;
}

void* counted(void* block) {
  if (block != nullptr) heapBytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed);
  return block;
}

void* allocate(std::size_t size) {
  if (overBudget(size)) throw orvex::MemoryBudgetExceeded();
  void* block = counted(std::malloc(size == 0 ? 1 : size));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  if (overBudget(size)) throw orvex::MemoryBudgetExceeded();
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  void* block = counted(std::aligned_alloc(align, rounded == 0 ? align : rounded));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void release(void* block) noexcept {
  if (block == nullptr) return;
  heapBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

namespace vandrel::cli {

void limitRequestHeap(std::size_t bytes) { requestLimit.store(bytes, std::memory_order_relaxed); }

std::size_t heapInUse() { return heapBytes.load(std::memory_order_relaxed); }

}  // namespace vandrel::cli

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
  return operator new(size, alignment, tag);
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
