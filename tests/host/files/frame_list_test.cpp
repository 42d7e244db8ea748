// The frame lists of `mode13 run --dump-frames` and of the web page's test hook: frames and
// ranges, what is refused, and the stop time's limit.

#include "host/files/frame_list.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mode13::host {
namespace {

// Text is parsed into a set of frame numbers, where a refusal gives an empty result and a message
// in the caller's string. The tests probe both sides of each range's edges, then hand parsed lists
// to the stop time check.
TEST(FrameList, ParsesFramesAndRanges) {
  std::string error;
  const auto list = FrameList::parse("300-310,1-100,250,99-101", error);
  ASSERT_TRUE(list) << error;
  for (std::uint64_t f : {1, 50, 100, 101, 250, 300, 310}) EXPECT_TRUE(list->contains(f)) << f;
  for (std::uint64_t f : {0, 102, 249, 251, 299, 311}) EXPECT_FALSE(list->contains(f)) << f;
  EXPECT_EQ(list->last(), 310u);
  // 1-100 and 99-101 join as 1-101, so the count is 113.
  EXPECT_EQ(list->count(), 101u + 1 + 11);  // the overlapping ranges counted once
}

TEST(FrameList, RejectsMalformedLists) {
  for (const char* bad : {"", "0", "1,", ",1", "1-", "-5", "-1", "5-3", "a", "1-2-3", "1 ,2", "+4",
                          "1.5", "9999999999999", "4294967295-4294967294"}) {
    std::string error;
    EXPECT_FALSE(FrameList::parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  std::string error;
  // The message quotes the refused item, not the whole list.
  FrameList::parse("2,0", error);
  EXPECT_EQ(error, "'0' is not a frame number (1 or more) or a range A-B");
  for (const char* bad : {"", "0", "-1", "1.5", "1e3", "9999999999999", " 1"})
    EXPECT_FALSE(FrameList::parse_frame(bad)) << bad;
  // Twelve digits pass where thirteen are refused above, so a frame number may exceed 32 bits.
  EXPECT_EQ(FrameList::parse_frame("999999999999"), 999999999999u);
}

TEST(FrameList, RefusesFramesAfterTheStopTime) {
  std::string error;
  const auto list = FrameList::parse("1,42051", error);
  ASSERT_TRUE(list) << error;
  // Frame 42051 is still within the limit and gives an empty message.
  EXPECT_EQ(list->past(kHeadlessTimeLimit, "600"), "");
  const auto far = FrameList::parse("1,42052", error);
  ASSERT_TRUE(far) << error;
  EXPECT_EQ(far->past(kHeadlessTimeLimit, "600"),
            "frame 42052 comes after the stop time at 600 s, whose last frame is 42051");
}

}  // namespace
}  // namespace mode13::host
