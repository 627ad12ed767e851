// A heap that cannot meet a request: reads and copies fail with EOutOfMemory part-way, leave
// the target empty and consistent, and free every block they took (the leak checker of the
// sanitizer build sees any left behind).
#include <gtest/gtest.h>

#include <vector>

#include "quorvane/engine/imagelib/image_set.h"
#include "tests/engine/imagelib/allocation_probe.h"
#include "tests/engine/imagelib/image_set_support.h"
#include "tests/support/library_bytes.h"

using namespace quorvane;

namespace {
// Pixel blocks of 120, 1600 and 400 bytes: refusing 1000 bytes and more fails the second.
const std::vector<uint8_t> kThreeImages =
    LibraryBytes(3).Image(10, 10, "a").Image(40, 40, "b").Image(20, 20, "c").Bytes();
// Four pixel blocks of 4 bytes and a table of four records.
const std::vector<uint8_t> kFourSmallImages =
    LibraryBytes(4).Image(1, 1, "a").Image(2, 1, "b").Image(3, 1, "c").Image(4, 1, "d").Bytes();

void ExpectEmpty(const TDGCImages& images) {
  EXPECT_EQ(images.ImageCount(), 0);
  EXPECT_FALSE(images.HasTable());
  EXPECT_EQ(Saved(images).size(), 1036u);
}

TEST(ImageMemory, ReadFailingForAPixelBlockLeavesTheSetEmpty) {
  TDGCImages images;
  {
    AllocationProbe probe;
    probe.RefuseFrom(1000);
    ExpectFailure([&] { Load(images, kThreeImages); }, "EOutOfMemory", "Out of memory");
    ExpectEmpty(images);
  }
  Load(images, kThreeImages);
  EXPECT_EQ(Saved(images), kThreeImages);
}

TEST(ImageMemory, ReadFailingForTheTableLeavesTheSetEmpty) {
  TDGCImages images;
  Load(images, kThreeImages);
  AllocationProbe probe;
  probe.RefuseFrom(4 * sizeof(ImgHdr));
  ExpectFailure([&] { Load(images, kFourSmallImages); }, "EOutOfMemory", "Out of memory");
  ExpectEmpty(images);
}

// A copy's own texts, "TDGCImages.AssignTo failed (GetMem): " with the byte count and
// "TDGCImages.AssignTo failed", cannot be reached from outside: copying asks for a table only
// for a set with images, which always has one of at least one record, and every image has a
// pixel block of at least one byte (reading and SetContent refuse a width or height of 0); a
// heap that cannot meet a request raises EOutOfMemory before a missing block could be seen.
TEST(ImageMemory, CopyFailingPartWayLeavesTheTargetEmptyAndTheSourceWhole) {
  TDGCImages source, target;
  Load(source, kThreeImages);
  Load(target, kFourSmallImages);
  {
    AllocationProbe probe;
    probe.RefuseFrom(1000);
    ExpectFailure([&] { target.Assign(&source); }, "EOutOfMemory", "Out of memory");
  }
  ExpectEmpty(target);
  EXPECT_EQ(Saved(source), kThreeImages);
}

TEST(ImageMemory, CopyFailingForTheTableLeavesTheTargetEmpty) {
  TDGCImages source, target;
  Load(source, kFourSmallImages);
  Load(target, kThreeImages);
  {
    AllocationProbe probe;
    probe.RefuseFrom(4 * sizeof(ImgHdr));
    ExpectFailure([&] { target.Assign(&source); }, "EOutOfMemory", "Out of memory");
  }
  ExpectEmpty(target);
  target.Assign(&source);
  EXPECT_EQ(Saved(target), kFourSmallImages);
}
}  // namespace
