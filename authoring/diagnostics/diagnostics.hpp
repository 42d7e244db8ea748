#pragma once

// What the authoring tools tell an author about a show folder: errors and warnings, each with the
// file, line and column it concerns, shown on one line or with the source line and a caret.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::authoring {

// info: what a reader made of a file, which 'mode13 check' tells beside the problems.
enum class Severity { warning, error, info };

// A place in an author's file. Line and column count from 1; a line of 0 means the file as a
// whole (binary files, and problems that belong to no one line).
struct Place {
  std::string file;
  int line = 0;
  int column = 0;
};

// A position in a text file, counted from 1; the column in characters.
struct TextPosition {
  int line = 0;
  int column = 0;
};

struct Diagnostic {
  Severity severity = Severity::error;
  Place place;
  std::string message;
  std::string note;  // an optional hint, shown after the message
};

// "1 error", "2 errors": a count and its noun, for messages.
std::string count_of(std::size_t count, const char* what);

// At most this many errors, and as many warnings, are listed for one file; one more line says that
// more follow. A file that is no text of its kind (a binary file named by mistake) would otherwise
// give one for every byte.
inline constexpr int kMostListedPerFile = 50;

// A long line is shown cut to about this many characters around its caret.
inline constexpr int kMostShownColumns = 100;

// A message or note longer than this many bytes (one that quotes a long value of the author's) is
// kept as its start and its end with "..." between them.
inline constexpr std::size_t kMostMessageBytes = 400;

class Diagnostics {
 public:
  // Every error counts; those beyond kMostListedPerFile in their file are not listed. Messages
  // and notes are cut to kMostMessageBytes.
  void error(Place place, std::string message, std::string note = {});
  void warning(Place place, std::string message, std::string note = {});
  void info(Place place, std::string message);

  // True once `file` has more errors than are listed: a reader may stop reading it.
  bool file_full(const std::string& file) const;

  bool has_errors() const { return errors_ > 0; }
  int error_count() const { return errors_; }
  int warning_count() const { return warnings_; }
  // The errors and warnings in the order they were found; infos() the rest.
  const std::vector<Diagnostic>& all() const { return list_; }
  const std::vector<Diagnostic>& infos() const { return infos_; }
  // All of them grouped by file, each file's in order of line and column. The files come in the
  // order order_files() gives, then the others in the order they were first reported.
  std::vector<Diagnostic> in_file_order() const;
  // The order of the files for in_file_order(): a show folder's show.toml, then the files it
  // names in the order it names them.
  void order_files(std::vector<std::string> files) { file_order_ = std::move(files); }

  // Keeps a text file's content so that a diagnostic in it can show its line.
  void keep_text(const std::string& file, std::string text);

  // "file:line:column: error: message (note)", or "file: error: ..." without a line; "warning:"
  // and "info:" for the others.
  static std::string one_line(const Diagnostic& d);

  // The one-line form, then the source line and a caret under the column when the text is known;
  // a line longer than kMostShownColumns characters is cut around the caret.
  std::string with_caret(const Diagnostic& d) const;

 private:
  struct Listed {
    int errors = 0;
    int warnings = 0;
  };
  void add(Severity severity, Place place, std::string message, std::string note);

  std::vector<Diagnostic> list_;
  std::vector<Diagnostic> infos_;
  int errors_ = 0;
  int warnings_ = 0;
  std::map<std::string, Listed> listed_;
  std::map<std::string, std::string> texts_;
  std::vector<std::string> file_order_;
};

}  // namespace mode13::authoring
