// Watches the array allocations of the test program (the image table and pixel blocks are
// array blocks): tests show with it that a hostile header never makes the reader ask for a
// block the input cannot fill, and make the heap refuse requests to reach the out-of-memory
// paths.
#pragma once

#include <cstddef>

class AllocationProbe {
 public:
  AllocationProbe();
  // The heap meets every request again once the probe goes.
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The largest array block asked for since this probe was made.
  size_t LargestRequest() const;
  // From now on the heap cannot meet an array request of size bytes or more.
  void RefuseFrom(size_t size);
};
