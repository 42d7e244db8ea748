/*
 * Steps through a command's arguments with one index, next_, that next() and value() share. next()
 * cuts an option at its equals sign; value() hands out the part cut off, or else consumes the
 * argument that follows. seconds() and count() parse what value() returns and turn a failed parse
 * into a UsageError.
 */
#include "tools/common/arg_reader.hpp"

#include "tools/common/numbers.hpp"

namespace mode13::tools {

bool ArgReader::next() {
  if (next_ >= args_.size()) return false;
  arg_ = args_[next_++];
  inline_value_.reset();
  if (arg_.rfind("--", 0) == 0) {
    // The first equals sign splits, so --out=a=b gives --out and a=b, and --out= gives an empty
    // value rather than a missing one.
    if (const auto eq = arg_.find('='); eq != std::string::npos) {
      inline_value_ = arg_.substr(eq + 1);
      arg_.resize(eq);
    }
  }
  return true;
}

std::string ArgReader::value() {
  if (inline_value_) return *inline_value_;
  if (next_ >= args_.size()) throw UsageError(arg_ + " needs a value");
  // Moving next_ on keeps next() from returning the value as an argument of its own.
  return args_[next_++];
}

pc::Nanos ArgReader::seconds() {
  const std::string v = value();
  const auto ns = parse_seconds_ns(v);
  if (!ns) throw UsageError(arg_ + " " + v + ": not a number of seconds");
  return *ns;
}

std::uint64_t ArgReader::count(std::uint64_t min, std::uint64_t max, const char* what) {
  const std::string v = value();
  const auto n = parse_count(v, min, max);
  if (!n) throw UsageError(arg_ + " " + v + ": not " + what);
  return *n;
}

bool ArgReader::key_option(std::vector<pc::Nanos>& keys) {
  if (arg_ == "--key-at-frame") {
    keys.push_back(pc::retrace_start_ns(count(1, 1'000'000'000'000, "a frame number (1 or more)")));
    return true;
  }
  if (arg_ == "--key-at-second") {
    keys.push_back(seconds());
    return true;
  }
  return false;
}

void ArgReader::unknown() const {
  throw UsageError("unknown option " + arg_);
}

}  // namespace mode13::tools
