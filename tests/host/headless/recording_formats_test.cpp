// The table of recording formats: each row's extension picks it, in any case, and nothing else
// does; the usage text and the list of extensions come from the same rows.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "host/headless/recording_formats.hpp"

namespace mode13::host {
namespace {

TEST(RecordingFormats, EachRowsExtensionPicksItsFormat) {
  for (const RecordingFormatRow& row : kRecordingFormats) {
    const std::string ext = row.extension;
    std::string upper = ext;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(recording_format_of("out/clip." + ext), row.format) << ext;
    EXPECT_EQ(recording_format_of("CLIP." + upper), row.format) << ext;
    EXPECT_EQ(recording_format_of(ext), std::nullopt) << ext;  // no dot: no extension
    EXPECT_EQ(recording_format_of("dir." + ext + "/clip"), std::nullopt) << ext;
    // The usage text gives each its own entry.
    EXPECT_NE(recording_formats_usage().find("  ." + ext + "   "), std::string::npos) << ext;
  }
  for (const char* other : {"x.avi", "x.mp", "x.mp44", "x.", "x.gi f"})
    EXPECT_EQ(recording_format_of(other), std::nullopt) << other;
  EXPECT_EQ(recording_extensions(), ".mp4, .gif, .wav or .png");
  // Continuation lines stand under the first line's text.
  EXPECT_NE(recording_formats_usage().find("\n         block, and the speaker's sound"),
            std::string::npos);
}

}  // namespace
}  // namespace mode13::host
