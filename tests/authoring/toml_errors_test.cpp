// show.toml that is no valid TOML: each mistake the TOML reader stops at, said in our words at
// the place it is wrong, never in the reader's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "authoring/settings/toml_text.hpp"

namespace mode13::authoring {
namespace {

// "line:column: error: message (note)" for the one error `text` gives.
std::string error_of(const std::string& text) {
  // The list starts empty on each call, so the count checked below is that of this text alone and
  // nothing is carried over from the case before.
  Diagnostics diagnostics;
  // The two plain answers, "read" and "not one error", can match no expected error, since those
  // begin with a line and a column. A text that is wrongly accepted, or that gives several errors,
  // therefore fails its comparison with a readable reason.
  if (read_toml(text, "show.toml", diagnostics)) return "read";
  // This also guards the index below: with no diagnostic at all there would be no element 0 to
  // show.
  if (diagnostics.all().size() != 1) return "not one error";
  const std::string line = Diagnostics::one_line(diagnostics.all()[0]);
  // Only the length of the prefix is used, ten characters, so it must stay in step with the name
  // given to read_toml above. "show.toml:1:5: error: ..." becomes "1:5: error: ...", the form in
  // which the tables hold their errors.
  return line.substr(std::string("show.toml:").size());
}

// One text and the whole line expected for it. The comparison is exact, so a change of place,
// message or note in the wording means changing the entry here too. Both strings are built from
// literals and would end at a zero byte.
struct Case {
  std::string text;
  std::string error;  // after "show.toml:"
};

// Takes a pair of pointers because each test has its own local array of its own length. The checks
// are EXPECT and not ASSERT, so one wrong entry does not hide those after it, and each failure
// prints the text that caused it.
void expect_errors(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const std::string got = error_of(c->text);
    // The exact comparison comes first and the search for foreign wording after it, on the same
    // string, so that wording copied into a table by mistake is still caught even when the two
    // sides agree.
    EXPECT_EQ(got, c->error) << c->text;
    // Nothing of the reader's own wording reaches the author.
    for (const char* theirs : {"Error while parsing", "explicitly prohibited", "TOML 1.0.0",
                               "inclusive", "value-terminator", "utf-8", "saw '"})
      EXPECT_EQ(got.find(theirs), std::string::npos) << c->text << "\n" << got;
  }
}

TEST(TomlErrors, StringsAndEscapes) {
  // Two levels of escapes meet here: \\q in the source is the two characters \q in the TOML text,
  // while \x01 is a single control byte. A C++ \x escape takes every hexadecimal digit that
  // follows it, so a new case must put something else after it, as the quote and the line feed do
  // here.
  const Case cases[] = {
      {"a = \"abc\nb = 1\n",
       "1:5: error: unterminated string (it has no closing \" on its line; a string that spans "
       "lines is written between \"\"\")"},
      {"[band]\n  y = 1\nmessage = \"abc",
       "3:11: error: unterminated string (it has no closing \" on its line; a string that spans "
       "lines is written between \"\"\")"},
      {"a = 'abc\n",
       "1:5: error: unterminated string (it has no closing ' on its line; a string that spans "
       "lines is written between ''')"},
      {"a = \"\"\"abc\n\n",
       "1:5: error: unterminated string (the file ends before its closing \"\"\")"},
      {"\"a = 1\n",
       "1:1: error: unterminated string (it has no closing \" on its line; a string that spans "
       "lines is written between \"\"\")"},
      {"a = \"x\x01\"\n",
       "1:7: error: a control character (U+0001) in a string (write it as the escape \\u0001)"},
      {"a = 'x\x1B'\n",
       "1:7: error: a control character (U+001B) in a string (a '...' string takes none; write "
       "\\u001B in a \"...\" string)"},
      {"a = \"\\q\"\n",
       "1:6: error: \"\\q\" is no escape sequence (the escapes are \\b \\t \\n \\f \\r \\\" \\\\ "
       "\\uXXXX and \\UXXXXXXXX; \\\\ writes a backslash)"},
      {"a = \"\\x41\"\n",
       "1:6: error: \"\\x\" is no escape sequence (the escapes are \\b \\t \\n \\f \\r \\\" \\\\ "
       "\\uXXXX and \\UXXXXXXXX; \\\\ writes a backslash)"},
      {"a = \"\\u12\"\n",
       "1:6: error: \"\\u12\" is an incomplete escape (\\u takes 4 hexadecimal digits, \\U takes "
       "8)"},
      {"a = \"\\uD800\"\n",
       "1:6: error: \"\\uD800\" is half of a UTF-16 pair, not a character (write the character "
       "itself, or \\U and its code point)"},
      {"a = \"\\U00110000\"\n",
       "1:6: error: \"\\U00110000\" is beyond the last character, U+10FFFF"},
      {"a = \"\"\"x\\ y\"\"\"\n",
       "1:11: error: text after a line-ending backslash (in a \"\"\" string a \\ at the end of a "
       "line joins it to the next; \\\\ writes a backslash)"},
      {"a = \"\xFF\"\n", "1:5: error: invalid UTF-8 (show.toml is read as UTF-8 text)"},
      {"a = 1 # c\x01\n",
       "1:10: error: a control character (U+0001) in a comment (a comment holds no control "
       "character but tab)"},
      {"a = \"x\"\rb = 1\n",
       "1:9: error: a carriage return that ends no line (lines end in a line feed, or CR LF)"},
  };
  expect_errors(std::begin(cases), std::end(cases));
}

// The error stands at the second use, and its note points back to the first: by line if the lines
// differ, by column if both are on one line. In a = { x = 1, x = 2 } the second x is in column 14
// and the first in column 7.
TEST(TomlErrors, NamesGivenTwiceSayWhereTheyWereFirst) {
  // The names are written as full paths below a header, band.y or patch.offset without an index
  // for the list, but inside an inline table the name stands alone, x and not a.x. A header that
  // names an inline table itself, [band] after band = {}, counts as given twice; one that reaches
  // below it, [a.b.d], is told that the table is complete.
  const Case cases[] = {
      {"[scroller]\nspeed = 2\n\n[scroller]\n",
       "4:1: error: [scroller] appears twice (first at line 1)"},
      {"[cycling]\n[a.b]\nx = 1\n[a.b]\n", "4:1: error: [a.b] appears twice (first at line 2)"},
      {"band = {}\n[band]\n", "2:1: error: [band] appears twice (first at line 1)"},
      {"x = 1\nx = 2\n", "2:1: error: x appears twice (first at line 1)"},
      {"[band]\ny = 1\n  y = 2\n", "3:3: error: band.y appears twice (first at line 2)"},
      {"[[patch]]\noffset = 1\noffset = 2\n",
       "3:1: error: patch.offset appears twice (first at line 2)"},
      {"a = { x = 1, x = 2 }\n", "1:14: error: x appears twice (first at column 7)"},
      {"x = 1\n[x]\n",
       "2:1: error: [x] would make x a table, but x is already a setting (given at line 1)"},
      {"[[a]]\n[a]\n",
       "2:1: error: [a] would make a a table, but a is already a list (given at line 1)"},
      {"a = 1\n[[a]]\n",
       "2:1: error: [[a]] would make a a list of tables, but a is already a setting (given at "
       "line 1)"},
      {"a = 1\na.b = 2\n",
       "2:1: error: a already has a value, so it takes no settings of its own (first at line "
       "1)"},
      {"a = { x = 1 }\na.y = 2\n",
       "2:1: error: this adds to the table a, which is complete (line 1 writes it whole as { ... "
       "})"},
      {"[a]\nb = { c = 1 }\n[a.b.d]\n",
       "3:1: error: [a.b.d] adds to the table a.b, which is complete (line 2 writes it whole as "
       "{ ... })"},
  };
  expect_errors(std::begin(cases), std::end(cases));
}

// What is missing is placed where it was expected, which may be one column past the last
// character: "speed =" has seven characters and its error is at column 8. A list may run over many
// lines, so an unclosed one is placed at its opening bracket instead, while an inline table must
// close on its line and is placed where that line stops.
TEST(TomlErrors, SettingsHeadersListsAndInlineTables) {
  // Lists and inline tables differ in their last comma. [1, 2,] would be legal TOML, so the list
  // has an error only for a comma with no item before it, whereas { x = 1, } is refused, at the
  // brace in column 14 and not at the comma in 12.
  const Case cases[] = {
      {"speed 2\n",
       "1:7: error: expected \"=\" after the setting's name, not \"2\" (a setting is written name "
       "= value; a name with blanks in it is written in quotes)"},
      {"speed =\n",
       "1:8: error: the setting has no value after \"=\" (a setting is written name = value)"},
      {"a = ]\n",
       "1:5: error: expected a value after \"=\", not \"]\" (a setting is written name = value)"},
      {"speed = 1 2\n",
       "1:11: error: unexpected \"2\" after the value (one setting to a line; a comment begins "
       "with #)"},
      {"= 1\n",
       "1:1: error: unexpected \"=\" at the start of a line (a line holds a setting (name = "
       "value), a [table] header or a # comment)"},
      {"a. = 1\n",
       "1:4: error: expected a name, not \"=\" (a name is made of letters, digits, _ and -, or "
       "written in quotes)"},
      {"[scroller\n",
       "1:10: error: the table header has no closing \"]\" (a table header is written [name])"},
      {"[]\n", "1:2: error: a table header needs a name (a table header is written [name])"},
      {"[band] y = 1\n",
       "1:8: error: unexpected \"y\" after the table header (a [table] header stands on a line "
       "of its own)"},
      {"a = [1, 2\n", "1:5: error: the list has no closing \"]\" (it runs to the end of the file)"},
      {"a = 1\n  b = [\n  1,\n  2\n",
       "2:7: error: the list has no closing \"]\" (it runs to the end of the file)"},
      {"a = [1 2]\n",
       "1:8: error: expected \",\" or \"]\" in the list, not \"2\" (the items of a list are "
       "separated by commas)"},
      {"a = [,]\n",
       "1:6: error: a comma with no item before it (the items of a list are separated by "
       "commas)"},
      {"a = { x = 1, }\n",
       "1:14: error: a comma before \"}\" (an inline table takes no comma after its last "
       "setting)"},
      {"a = { x = 1\n",
       "1:12: error: the inline table has no closing \"}\" on its line (an inline table is "
       "written { name = value, ... } on one line)"},
      {"a = { x = 1 y = 2 }\n",
       "1:13: error: expected \",\" or \"}\" in the inline table, not \"y\" (an inline table is "
       "written { name = value, ... } on one line)"},
  };
  expect_errors(std::begin(cases), std::end(cases));
}

// A bad value is placed at its first character and quoted back whole, wherever in it the fault
// lies: 2020-13-01 is wrong in its month but is reported at column 5, where the date begins.
TEST(TomlErrors, ValuesNumbersAndDates) {
  // The look of the word decides which advice follows. _1 gets the note about numbers and _x the
  // one about quotes; 1:00 has a colon and gets the one about dates and times. The word stops at a
  // quote, so Z"p.png" is reported as Z. In 2021-02-30 the limit is 28 days because 2021 is no
  // leap year.
  const Case cases[] = {
      {"speed = abc\n",
       "1:9: error: abc is not a value (a string is written in quotes, \"abc\"; true and false "
       "in small letters)"},
      {"a = tru\n",
       "1:5: error: tru is not a value (a string is written in quotes, \"tru\"; true and false "
       "in small letters)"},
      {"a = True\n",
       "1:5: error: True is not a value (a string is written in quotes, \"True\"; true and false "
       "in small letters)"},
      {"a = +\n",
       "1:5: error: \"+\" is not a value (numbers are written like 12, -3, 0xFF or 1.5)"},
      {"a = _1\n",
       "1:5: error: \"_1\" is not a value (numbers are written like 12, -3, 0xFF or 1.5)"},
      {"a = _x\n",
       "1:5: error: _x is not a value (a string is written in quotes, \"_x\"; true and false in "
       "small letters)"},
      {"a = 1979-05-27+07:32\n",
       "1:5: error: \"1979-05-27+07:32\" is not a value (dates are written like 1979-05-27, times "
       "like 07:32:00)"},
      {"a = Z\"p.png\"\n",
       "1:5: error: Z is not a value (a string is written in quotes, \"Z\"; true and false in "
       "small letters)"},
      {"speed = 01\n",
       "1:9: error: \"01\" is not a number (a number does not start with 0: write 7, not 07)"},
      {"speed = 1__0\n",
       "1:9: error: \"1__0\" is not a number (an underscore stands only between two digits)"},
      {"speed = 99999999999999999999\n",
       "1:9: error: \"99999999999999999999\" is too large a number (numbers are written like 12, "
       "-3, 0xFF or 1.5)"},
      {"speed = 0x\n",
       "1:9: error: \"0x\" is not a number (0x is followed by hexadecimal digits, 0o by octal and "
       "0b by binary digits)"},
      {"a = 0b12\n",
       "1:5: error: \"0b12\" is not a number (0x is followed by hexadecimal digits, 0o by octal "
       "and 0b by binary digits)"},
      {"speed = 1.\n",
       "1:9: error: \"1.\" is not a number (a decimal point and an exponent need digits after "
       "them: 1.5, 2e3)"},
      {"a = 1.0.0\n",
       "1:5: error: \"1.0.0\" is not a number (a decimal point and an exponent need digits after "
       "them: 1.5, 2e3)"},
      {"a = 0x1p3\n",
       "1:5: error: \"0x1p3\" is not a number (a hexadecimal number is a whole number)"},
      {"d = 2020-13-01\n", "1:5: error: \"2020-13-01\" is not a date or time (the month is 1-12)"},
      {"d = 2021-02-30\n",
       "1:5: error: \"2021-02-30\" is not a date or time (this month has 28 days)"},
      {"d = 12:61:00\n", "1:5: error: \"12:61:00\" is not a date or time (the minute is 0-59)"},
      {"d = 1979-05-27T25:00:00\n",
       "1:5: error: \"1979-05-27T25:00:00\" is not a date or time (the hour is 0-23)"},
      {"a = 1:00\n",
       "1:5: error: \"1:00\" is not a date or time (dates are written like 1979-05-27, times "
       "like 07:32:00)"},
  };
  expect_errors(std::begin(cases), std::end(cases));
}

// Where the reader knows more of a mistake than the line it stops at, it says so.
TEST(TomlErrors, WhatTheReaderKnowsOfAMistakeItSays) {
  // Several entries are near twins of earlier ones with a more exact note: 12:30 lacks only its
  // seconds, and Inf only its small letter. After the comma in [1, @] the message still offers
  // "]", since a list may end there. In { b = 1, followed by a line end, the missing brace is
  // reported at column 13, just after the comma, and not as a comma before a brace.
  const Case cases[] = {
      {"a = @\n",
       "1:5: error: expected a value after \"=\", not \"@\" (a value is a string in quotes, a "
       "number, true or false, a date, [ a list ] or { a table })"},
      {"a = [1, @]\n",
       "1:9: error: expected a value or \"]\" in the list, not \"@\" (a value is a string in "
       "quotes, a number, true or false, a date, [ a list ] or { a table })"},
      {"a = Inf\n", "1:5: error: Inf is not a value (inf and nan are written in small letters)"},
      {"a = 0X1F\n",
       "1:5: error: \"0X1F\" is not a number (the prefixes 0x, 0o and 0b are written in small "
       "letters)"},
      {"a = -0x1\n",
       "1:5: error: \"-0x1\" is not a number (a hexadecimal, octal or binary number takes no "
       "sign)"},
      {"a = 1e400\n",
       "1:5: error: \"1e400\" is too large a number (numbers are written like 12, -3, 0xFF or "
       "1.5)"},
      {"t = 12:30\n",
       "1:5: error: \"12:30\" is not a date or time (a time is written with its seconds: "
       "07:32:00)"},
      {"t = 07:32:00Z\n",
       "1:5: error: \"07:32:00Z\" is not a date or time (a time of day alone takes no offset "
       "from UTC: 1979-05-27T07:32:00Z)"},
      {"t = 1979-05-27T07:32:00+25:00\n",
       "1:5: error: \"1979-05-27T07:32:00+25:00\" is not a date or time (the offset from UTC is "
       "written Z, or like +01:00 or -07:30)"},
      {"[a.b]\n[a]\nb.c = 1\n",
       "3:1: error: this adds to the table a.b, which the header at line 1 makes (a table that a "
       "header makes takes its settings below a header of its own, [a.b])"},
      {"a = [1]\n[[a]]\n",
       "2:1: error: [[a]] adds to the list a, which is complete (line 1 writes it whole as [ ... "
       "])"},
      {"a = { b = 1,\n c = 2 }\n",
       "1:13: error: the inline table has no closing \"}\" on its line (an inline table is "
       "written { name = value, ... } on one line)"},
      {"[[a] ]\n",
       "1:5: error: expected \"]]\" to close the table header, not a blank (a header of a list "
       "of tables is written [[name]])"},
      {"\"\"\"key\"\"\" = 1\n",
       "1:1: error: a name cannot be a \"\"\" string (a name is written in one pair of quotes, "
       "\"...\" or '...')"},
      {"a = 1 \xE2\x80\x83\n",
       "1:7: error: a character beyond ASCII outside a string or a comment (TOML allows them only "
       "in strings (\"...\") and comments)"},
  };
  expect_errors(std::begin(cases), std::end(cases));
}

// Small slips in a show.toml of every form: each one the reader stops at is said in our words,
// at a place in the text, and none needs the message for descriptions we do not know.
TEST(TomlErrors, EverySlipInAShowTomlGetsOurWords) {
  // One text with many forms side by side: both kinds of quotes, a string and a list over two
  // lines, a hexadecimal number, a date, an inline table, a dotted name and a list of tables. A
  // slip can thus land in each of them. A new form of value is tried here only once it is added to
  // this text.
  const std::string fixture =
      "# a comment\npicture = \"p.png\"\nclosing_message = 'Bye'\nx = \"\"\"\nmore\"\"\"\n"
      "[effects]\nopening = 1\nentry = -2_000\nclosing = 0x1F\n[band]\ny = 1.5e3\n"
      "d = 1979-05-27T07:32:00Z\nmotion = true\n[scroller]\nramp = { pattern = 1, start = 2 }\n"
      "mask_colours = [1, 2,\n  3]\na.b = \"\\u00E9\"\n[[patch]]\noffset = 0\nbytes = \"00\"\n";
  // Mostly characters that mean something to TOML, so that a slip tends to open, close or split
  // something; the control character and the lone carriage return bring in mistakes of bytes.
  const std::string inserted = "\"'[]{}=,.#\n\\_-+:0aZ \t\x01\r";
  // The sequence of this generator is fixed by the C++ standard, and the draws are reduced with %
  // rather than by a distribution, whose results may differ between libraries. Adding, removing or
  // reordering a draw below changes every text after it.
  std::minstd_rand random(14);  // the same slips every run
  int errors = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    std::string text = fixture;
    const int slips = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < slips; ++k) {
      // Drawn anew for each slip, as the size changes with it. At most three characters are
      // removed from a long text, so the size is never zero and the position is always that of an
      // existing character, which the erasing and the overwriting need.
      const std::size_t at = random() % text.size();
      // Drawn even when the slip turns out to be an erasure, so each slip uses the same number of
      // draws.
      const char c = inserted[random() % inserted.size()];
      switch (random() % 3) {
        case 0:
          text.erase(at, 1);
          break;
        case 1:
          text.insert(at, 1, c);
          break;
        default:
          // This can put back the character that was already there and leave the text as it was;
          // such a trial is then simply one that may be read.
          text[at] = c;
      }
    }
    Diagnostics diagnostics;
    // A slip may leave the text valid, such as a letter added to the comment in the first line.
    // Those trials have nothing to check and are not counted.
    if (read_toml(text, "show.toml", diagnostics)) continue;
    ++errors;
    // ASSERT, because the next line takes element 0 and must not run on an empty list.
    ASSERT_EQ(diagnostics.all().size(), 1u);
    const Diagnostic& d = diagnostics.all()[0];
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    EXPECT_GE(d.place.line, 1) << text;
    EXPECT_LE(d.place.line, lines) << text;
    EXPECT_GE(d.place.column, 1) << text;
    const std::string shown = Diagnostics::one_line(d);
    // This phrase marks the general message. A mistake that the tables above do not foresee shows
    // up here, with the text that provoked it.
    EXPECT_EQ(shown.find("is not valid TOML"), std::string::npos) << text << "\n" << shown;
    for (const char* theirs : {"Error while parsing", "explicitly prohibited", "TOML 1.0.0",
                               "inclusive", "value-terminator", "utf-8", "saw '"})
      EXPECT_EQ(shown.find(theirs), std::string::npos) << text << "\n" << shown;
  }
  // Without this bound the test would pass even if read_toml accepted everything, because each
  // trial would leave the loop body before its checks. It asks for more than half of the 4000
  // trials.
  EXPECT_GT(errors, 2000);  // most slips break the text
}

}  // namespace
}  // namespace mode13::authoring
