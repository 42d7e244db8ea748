#include "authoring/toml/bare_values.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "authoring/toml/dates.hpp"

namespace mode13::toml {

namespace {

constexpr std::string_view kNumberForms = "numbers are written like 12, -3, 0xFF or 1.5";
constexpr std::string_view kUnderscore = "an underscore stands only between two digits";
constexpr std::string_view kFloatDigits =
    "a decimal point and an exponent need digits after them: 1.5, 2e3";
constexpr std::string_view kPrefixDigits =
    "0x is followed by hexadecimal digits, 0o by octal and 0b by binary digits";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What ends a value written without quotes: blanks, line breaks, the punctuation of TOML, and
// any character that TOML allows only in strings and comments.
bool ends_bare_value(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  switch (c) {
    case ' ':
    case '\t':
    case ',':
    case '[':
    case ']':
    case '{':
    case '}':
    case '=':
    case '#':
    case '"':
    case '\'':
      return true;
    default:
      return c < 0x20 || c >= 0x7F;
  }
}

// Digits, "-" and a digit (a year and a month), or a ":": a date or time, written rightly or not.
bool looks_like_date_or_time(std::string_view token) {
  if (!is_digit(token[0])) return false;
  std::size_t digits = 0;
  while (digits < token.size() && is_digit(token[digits])) ++digits;
  if (digits >= 3 && digits + 1 < token.size() && token[digits] == '-' &&
      is_digit(token[digits + 1]))
    return true;
  return token.find(':') != std::string_view::npos;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

class NumberReader {
 public:
  NumberReader(Cursor& c, std::string_view token, Position at, BareValue& out)
      : c_(c), token_(token), at_(at), out_(out) {}

  bool run() {
    std::size_t p = 0;
    const bool signed_ = token_[0] == '+' || token_[0] == '-';
    const bool negative = token_[0] == '-';
    if (signed_) ++p;
    const std::string_view rest = token_.substr(p);
    if (rest == "inf" || rest == "nan") {
      out_.type = Type::floating;
      const double v = rest == "inf" ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
      out_.floating = negative ? -v : v;
      return true;
    }
    if (rest.empty() || !is_digit(rest[0]))
      return c_.fail(at_, quoted(token_) + " is not a value", std::string(kNumberForms));
    if (rest.size() >= 2 && rest[0] == '0') {
      const char prefix = rest[1];
      if (prefix == 'x' || prefix == 'o' || prefix == 'b') {
        if (signed_) return not_number("a hexadecimal, octal or binary number takes no sign");
        return based(rest.substr(2), prefix == 'x' ? 16 : prefix == 'o' ? 8 : 2);
      }
      if (prefix == 'X' || prefix == 'O' || prefix == 'B')
        return not_number("the prefixes 0x, 0o and 0b are written in small letters");
    }
    return decimal(p, negative);
  }

 private:
  bool not_number(std::string_view note) {
    return c_.fail(at_, quoted(token_) + " is not a number", std::string(note));
  }
  bool too_large() {
    return c_.fail(at_, quoted(token_) + " is too large a number", std::string(kNumberForms));
  }

  // At least one digit from `p` (`missing` says so when there is none), each underscore between
  // two of them; moves `p` past them and counts them in `count`. False after a problem.
  bool digit_run(std::size_t& p, std::size_t& count, std::string_view missing) {
    count = 0;
    if (p < token_.size() && token_[p] == '_') return not_number(kUnderscore);
    while (p < token_.size()) {
      if (is_digit(token_[p])) {
        ++count;
        ++p;
      } else if (token_[p] == '_') {
        if (p + 1 >= token_.size() || !is_digit(token_[p + 1])) return not_number(kUnderscore);
        ++p;
      } else {
        break;
      }
    }
    if (count == 0) return not_number(missing);
    return true;
  }

  bool decimal(std::size_t p, bool negative) {
    const std::size_t int_start = p;
    std::size_t int_digits = 0;
    if (!digit_run(p, int_digits, kNumberForms)) return false;
    if (token_[int_start] == '0' && int_digits > 1)
      return not_number("a number does not start with 0: write 7, not 07");
    bool is_float = false;
    std::size_t fraction_zeros = 0;  // before its first other digit, for the magnitude below
    std::int64_t exponent = 0;
    if (p < token_.size() && token_[p] == '.') {
      is_float = true;
      ++p;
      const std::size_t fraction_start = p;
      std::size_t count = 0;
      if (!digit_run(p, count, kFloatDigits)) return false;
      for (std::size_t k = fraction_start; k < p && (token_[k] == '0' || token_[k] == '_'); ++k)
        fraction_zeros += token_[k] == '0';
    }
    if (p < token_.size() && (token_[p] == 'e' || token_[p] == 'E')) {
      is_float = true;
      ++p;
      bool minus = false;
      if (p < token_.size() && (token_[p] == '+' || token_[p] == '-')) minus = token_[p++] == '-';
      const std::size_t exponent_start = p;
      std::size_t count = 0;
      if (!digit_run(p, count, kFloatDigits)) return false;
      // Beyond a few thousand the value is zero or infinite whatever the digits.
      for (std::size_t k = exponent_start; k < p; ++k)
        if (is_digit(token_[k]) && exponent < 100'000) exponent = exponent * 10 + (token_[k] - '0');
      if (minus) exponent = -exponent;
    }
    if (p < token_.size()) return not_number(is_float ? kFloatDigits : kNumberForms);
    if (!is_float) return integer(int_start, negative);
    // The digits alone, for the conversion, which takes no underscores and no plus sign.
    std::string digits;
    digits.reserve(token_.size());
    for (const char c : token_)
      if (c != '_' && c != '+') digits += c;
    // strtod rounds correctly (glibc, and the musl of the WebAssembly build, whose C++ library
    // has no from_chars for floating point); the program never leaves the C locale, whose decimal
    // point is '.'. The form has been checked above, so it reads every character.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(digits.c_str(), &end);
    const bool out_of_range = errno == ERANGE;
    if (end != digits.data() + digits.size()) return not_number(kNumberForms);
    if (out_of_range && std::isinf(v)) return too_large();
    if (out_of_range && v == 0) {
      // Rounded to zero: keep its sign. A value beyond the largest whose digits strtod took for
      // infinite is caught above; by the decimal exponent of its first digit, one that is not.
      const bool whole = token_[int_start] != '0';
      const std::int64_t magnitude =
          exponent + (whole ? static_cast<std::int64_t>(int_digits)
                            : -static_cast<std::int64_t>(fraction_zeros));
      if (magnitude > 0) return too_large();
      v = negative ? -0.0 : 0.0;
    }
    out_.type = Type::floating;
    out_.floating = v;
    return true;
  }

  bool integer(std::size_t p, bool negative) {
    // The magnitude, up to 2^63 for a negative number and 2^63 - 1 for any other.
    const std::uint64_t most =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t v = 0;
    for (; p < token_.size(); ++p) {
      if (token_[p] == '_') continue;
      const auto d = static_cast<std::uint64_t>(token_[p] - '0');
      if (v > (most - d) / 10) return too_large();
      v = v * 10 + d;
    }
    out_.type = Type::integer;
    out_.integer = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    return true;
  }

  // The digits after 0x, 0o or 0b.
  bool based(std::string_view digits, int base) {
    if (base == 16 && digits.find_first_of(".pP") != std::string_view::npos)
      return not_number("a hexadecimal number is a whole number");
    if (digits.empty()) return not_number(kPrefixDigits);
    if (digits[0] == '_') return not_number(kUnderscore);
    std::uint64_t v = 0;
    const auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (std::size_t k = 0; k < digits.size(); ++k) {
      const char c = digits[k];
      if (c == '_') {
        if (k + 1 >= digits.size() || digits[k + 1] == '_') return not_number(kUnderscore);
        continue;
      }
      int d = -1;
      if (is_digit(c)) d = c - '0';
      if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0 || d >= base) return not_number(kPrefixDigits);
      if (v > (most - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base))
        return too_large();
      v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    out_.type = Type::integer;
    out_.integer = static_cast<std::int64_t>(v);
    return true;
  }

  Cursor& c_;
  std::string_view token_;
  Position at_;
  BareValue& out_;
};

}  // namespace

bool read_bare_value(Cursor& c, BareValue& out) {
  const std::string_view text = c.text();
  const std::size_t begin = c.offset();
  std::size_t end = begin;
  while (end < text.size() && !ends_bare_value(text[end])) ++end;
  // A date, a blank and a time are one value.
  if (end - begin == 10 && has_date_shape(text.substr(begin)) && end + 1 < text.size() &&
      text[end] == ' ' && is_digit(text[end + 1])) {
    ++end;
    while (end < text.size() && !ends_bare_value(text[end])) ++end;
  }
  const std::string_view token = text.substr(begin, end - begin);
  const Position at = c.position();
  bool ok = false;
  if (token == "true" || token == "false") {
    out.type = Type::boolean;
    out.boolean = token == "true";
    ok = true;
  } else if (token != "inf" && token != "nan" &&
             (is_letter(token[0]) ||
              (token[0] == '_' && token.size() > 1 && is_letter(token[1])))) {
    const std::string word = lower(token);
    return c.fail(at, std::string(token) + " is not a value",
                  word == "inf" || word == "nan"
                      ? "inf and nan are written in small letters"
                      : "a string is written in quotes, \"" + std::string(token) +
                            "\"; true and false in small letters");
  } else if (looks_like_date_or_time(token)) {
    out.type = Type::date_time;
    out.date_time = DateTime{};
    ok = read_date_time(c, token, at, out.date_time);
  } else {
    ok = NumberReader(c, token, at, out).run();
  }
  if (ok) c.advance(token.size());
  return ok;
}

}  // namespace mode13::toml
