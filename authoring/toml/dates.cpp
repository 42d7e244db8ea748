/*
 * Checks a token against TOML's date and time forms and fills a DateTime from it. DateReader goes
 * through the token once with the index p_: the token's shape picks the branch, then date(),
 * time() and offset() each read on from where the one before stopped, and characters left over at
 * the end are a problem. Fields are written to the caller's DateTime as they are read and its
 * flags are never cleared, so it must come in fresh, and after a false it may be partly filled.
 */
#include "authoring/toml/dates.hpp"

#include <string>

namespace mode13::toml {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// `month` must be 1-12, as it indexes the table unchecked. 2000 and 2024 have a 29 February, 1900
// does not.
int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

class DateReader {
 public:
  DateReader(Cursor& c, std::string_view token, Position at, DateTime& out)
      : c_(c), token_(token), at_(at), out_(out) {}

  // For 1979-05-27T07:32:00Z, p_ is 10 after the date, 11 after the separator, 19 after the time
  // and 20, the token's size, after the offset.
  bool run() {
    if (has_date_shape(token_)) {
      if (!date()) return false;
      if (p_ == token_.size()) return true;
      const char separator = token_[p_];
      if (separator != 'T' && separator != 't' && separator != ' ')
        return c_.fail(at_, quoted(token_) + " is not a value", std::string(kDateForms));
      ++p_;
      if (!time("a date and time needs its whole time after the date: 1979-05-27T07:32:00"))
        return false;
      if (p_ < token_.size() && !offset()) return false;
    } else {
      // 07:32 has five characters with a colon third, so its note asks for the seconds instead of
      // listing the forms.
      if (!time(token_.size() == 5 && token_[2] == ':'
                    ? "a time is written with its seconds: 07:32:00"
                    : std::string(kDateForms)))
        return false;
      if (p_ < token_.size() && std::string_view("Zz+-").find(token_[p_]) != std::string_view::npos)
        return not_date("a time of day alone takes no offset from UTC: 1979-05-27T07:32:00Z");
    }
    if (p_ < token_.size()) return not_date(std::string(kDateForms));
    return true;
  }

 private:
  bool not_date(std::string note) {
    return c_.fail(at_, quoted(token_) + " is not a date or time", std::move(note));
  }

  // `n` digits at the place, as a number; false when they are not all digits.
  bool digits(int n, int& value) {
    // p_ never passes the token's end, so this unsigned subtraction cannot wrap. p_ itself moves
    // only after all `n` digits have been read.
    if (token_.size() - p_ < static_cast<std::size_t>(n)) return false;
    value = 0;
    for (int k = 0; k < n; ++k) {
      if (!is_digit(token_[p_ + k])) return false;
      value = value * 10 + (token_[p_ + k] - '0');
    }
    p_ += n;
    return true;
  }
  bool mark(char c) {
    if (p_ >= token_.size() || token_[p_] != c) return false;
    ++p_;
    return true;
  }

  bool date() {
    DateTime& d = out_;
    // The shape is known to be right: digits, and "-" fifth and eighth.
    digits(4, d.year);
    mark('-');
    digits(2, d.month);
    mark('-');
    digits(2, d.day);
    // The month must be checked before days_in_month() uses it.
    if (d.month < 1 || d.month > 12) return not_date("the month is 1-12");
    const int days = days_in_month(d.year, d.month);
    if (d.day < 1 || d.day > days)
      return not_date("this month has " + std::to_string(days) + " days");
    d.has_date = true;
    return true;
  }

  bool time(const std::string& incomplete) {
    DateTime& d = out_;
    if (!(digits(2, d.hour) && mark(':') && digits(2, d.minute) && mark(':') &&
          digits(2, d.second)))
      return not_date(incomplete);
    if (d.hour > 23) return not_date("the hour is 0-23");
    if (d.minute > 59) return not_date("the minute is 0-59");
    if (d.second > 60) return not_date("the second is 0-59, or 60 for a leap second");
    if (mark('.')) {
      if (p_ >= token_.size() || !is_digit(token_[p_]))
        return not_date("a fraction of a second has digits after its point: 07:32:00.5");
      // Nanoseconds; digits beyond them are dropped, not rounded.
      int scale = 100'000'000;
      // Each digit is worth a tenth of the one before: .25 gives 200,000,000 + 50,000,000. From
      // the tenth digit on `scale` is 0, so further digits are consumed but add nothing.
      for (; p_ < token_.size() && is_digit(token_[p_]); ++p_, scale /= 10)
        d.nanosecond += (token_[p_] - '0') * scale;
    }
    d.has_time = true;
    return true;
  }

  bool offset() {
    constexpr std::string_view kOffsetForm =
        "the offset from UTC is written Z, or like +01:00 or -07:30";
    DateTime& d = out_;
    if (mark('Z') || mark('z')) {
      d.has_offset = true;
      return true;
    }
    // run() comes here only with characters left, and a mark() that fails does not move, so there
    // is a character to read.
    const char sign = token_[p_];
    if (sign != '+' && sign != '-') return not_date(std::string(kDateForms));
    ++p_;
    int hours = 0, minutes = 0;
    if (!(digits(2, hours) && mark(':') && digits(2, minutes)))
      return not_date(std::string(kOffsetForm));
    if (hours > 23 || minutes > 59) return not_date(std::string(kOffsetForm));
    // The sign covers the minutes too: -07:30 gives -(7 * 60 + 30) = -450.
    d.offset_minutes = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
    d.has_offset = true;
    return true;
  }

  Cursor& c_;
  std::string_view token_;
  Position at_;
  DateTime& out_;
  std::size_t p_ = 0;
};

}  // namespace

bool has_date_shape(std::string_view token) {
  if (token.size() < 10) return false;
  // Only the first ten characters count, so a date followed by a time, or by anything else, passes
  // too.
  for (std::size_t k = 0; k < 10; ++k)
    if (k == 4 || k == 7 ? token[k] != '-' : !is_digit(token[k])) return false;
  return true;
}

bool read_date_time(Cursor& c, std::string_view token, Position at, DateTime& out) {
  return DateReader(c, token, at, out).run();
}

}  // namespace mode13::toml
