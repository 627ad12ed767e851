// Records the array allocations of the test program (the image table and pixel blocks are
// array blocks), so that tests can show a hostile header never makes the reader ask for a
// block the input cannot fill.
#pragma once

#include <cstddef>

class AllocationProbe {
 public:
  AllocationProbe();
  // The largest array block asked for since this probe was made.
  size_t LargestRequest() const;
};
