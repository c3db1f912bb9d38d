// The memory settings of a run on a large workbook. Opening, calculating
// and saving a 36 MB sheet part faults in a quarter of a gigabyte of fresh
// pages, a quarter of the whole run's time: glibc's allocator is asked (by
// its tunables, read only when a program starts) to back its heaps with
// transparent huge pages, and to keep large freed blocks for reuse instead
// of handing them back to the system and faulting them in again.
#pragma once

namespace kg::cli {

// When an argument names a file of kLargeInputBytes or more and the
// allocator has not been set so, starts this program again in place with
// those tunables added to GLIBC_TUNABLES; returns (nothing changed) when it
// cannot or need not.
void restart_with_large_input_memory(int argc, char** argv);

}  // namespace kg::cli
