// The program's backstop for the memory budget of its requests: every heap
// allocation of the process is counted, and one made while a request is
// being answered fails once the process would hold more than the requests
// may (see heap_budget.cpp).
// Tested by tests/cli/program_test.cpp.
#pragma once

#include <cstddef>

namespace vandrel::cli {

// From now on, an allocation on a thread that answers a request (a thread
// armed with a memory budget) fails with orvex::MemoryBudgetExceeded when the
// heap the process holds would pass `bytes`; the request is then answered
// "There is not enough memory to answer this request.". Allocations of other
// threads (reading the input, writing answers) are counted, never refused.
void limitRequestHeap(std::size_t bytes);

// The bytes the process holds on its heap now.
std::size_t heapInUse();

}  // namespace vandrel::cli
