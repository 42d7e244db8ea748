// Close names for "did you mean ...?": few edits, in proportion to the name's length.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "authoring/settings/near_names.hpp"

namespace mode13::authoring {
namespace {

TEST(NearNames, EditsCountInsertionsDeletionsChangesAndSwaps) {
  struct Case {
    std::string_view a, b;
    int edits;
  };
  const Case cases[] = {
      {"", "", 0},
      {"band", "band", 0},
      {"Band", "band", 0},  // case does not count
      {"bnad", "band", 1},  // neighbours swapped
      {"closing_mesage", "closing_message", 1},
      {"speeed", "speed", 1},
      {"sped", "speed", 1},
      {"spead", "speed", 1},
      {"abc", "", 3},
      {"", "abc", 3},
      {"ca", "abc", 3},  // a swap is not followed by an insertion between the two
      {"kitten", "sitting", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit_distance(c.a, c.b), c.edits) << c.a << " " << c.b;
    EXPECT_EQ(edit_distance(c.b, c.a), c.edits) << c.b << " " << c.a;
  }
}

TEST(NearNames, OnlyCloseNamesAreSuggested) {
  constexpr std::array<std::string_view, 9> names = {
      "picture",  "script", "closing_message", "closing_message_check", "effects", "tune", "band",
      "scroller", "fonts"};
  struct Case {
    std::string_view written;
    std::string suggestion;
  };
  const Case cases[] = {
      {"closing_mesage", "did you mean closing_message?"},
      {"bnad", "did you mean band?"},
      {"Picture", "did you mean picture?"},
      {"scroler", "did you mean scroller?"},
      {"efects", "did you mean effects?"},
      {"tunes", "did you mean tune?"},
      {"font", "did you mean fonts?"},
      {"closing_message_chek", "did you mean closing_message_check?"},
      // Two edits serve names of six characters and more; shorter ones take one.
      {"scirpt", "did you mean script?"},
      {"scrpit", "did you mean script?"},
      {"tnue", "did you mean tune?"},
      {"tn", ""},
      {"bond", "did you mean band?"},
      {"bent", ""},
      {"x", ""},
      {"speed", ""},
      {"band", ""},  // a known name needs no suggestion
  };
  for (const Case& c : cases) EXPECT_EQ(did_you_mean(c.written, names), c.suggestion) << c.written;

  // Names equally close are all given; quotes for names that are values.
  constexpr std::array<std::string_view, 3> modes = {"toward_higher", "toward_lower", "off"};
  EXPECT_EQ(did_you_mean("of", modes, true), "did you mean \"off\"?");
  constexpr std::array<std::string_view, 2> pair = {"top", "tip"};
  EXPECT_EQ(did_you_mean("tap", pair), "did you mean top or tip?");
}

}  // namespace
}  // namespace mode13::authoring
