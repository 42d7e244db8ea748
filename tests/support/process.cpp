/*
 * Starts child processes with their output sent to files in a temporary folder, then reads those
 * files back. Both routes start the child through spawn: run_and_wait blocks until it ends and
 * returns status, output and peak memory, while ChildProcess leaves it running and polls it. With
 * files instead of pipes, a child that writes a lot does not stall waiting for the parent to read.
 * The rest are small helpers for text, files and folders.
 */
#include "support/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace mode13::testing {

namespace {

// The current environment with `changes` applied, as spawn wants it.
struct Environment {
  // These strings own the text that pointers refers to, so the object has to outlive the spawn
  // call.
  std::vector<std::string> entries;
  std::vector<char*> pointers;
  explicit Environment(const EnvChanges& changes) {
    for (char** e = environ; *e; ++e) entries.emplace_back(*e);
    for (const std::string& change : changes) {
      const auto eq = change.find('=');
      // With the "=" added, a change to PATH drops "PATH=..." but leaves "PATHS=..." alone. For a
      // bare name find gives npos, so substr takes the whole string. The old entry goes before the
      // new one is added, so a name set twice ends with the later value.
      const std::string name = change.substr(0, eq) + "=";
      std::erase_if(entries, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
      if (eq != std::string::npos) entries.push_back(change);
    }
    // Pointers are taken only after entries has stopped growing, since a reallocation would leave
    // them dangling. The null ends the list.
    for (auto& e : entries) pointers.push_back(e.data());
    pointers.push_back(nullptr);
  }
};

pid_t spawn(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env,
            const std::string& out_path, const std::string& err_path, bool search_path,
            const std::string& dir = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child performs these actions in the order they are added, so it changes folder before it
  // opens its files.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Environment environment(env);
  pid_t pid = 0;
  const int rc = search_path ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                            environment.pointers.data())
                             : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                           environment.pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself and does not report through errno.
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

ProcessResult run_and_wait(const std::string& program, const std::vector<std::string>& args,
                           const EnvChanges& env, bool search_path) {
  TempDir dir;
  const std::string out_path = dir / "out", err_path = dir / "err";
  const pid_t pid = spawn(program, args, env, out_path, err_path, search_path);
  int wstatus = 0;
  struct rusage usage {};
  // Unlike waitpid, wait4 also gives the resource usage of this one child; Linux counts ru_maxrss
  // in kilobytes.
  wait4(pid, &wstatus, 0, &usage);
  ProcessResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.peak_memory_kb = usage.ru_maxrss;
  // Both files have to be read before dir goes out of scope and removes them.
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

}  // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const EnvChanges& env) {
  return run_and_wait(program, args, env, false);
}

ProcessResult run_tool(const std::vector<std::string>& command, const EnvChanges& env) {
  return run_and_wait(command.front(), {command.begin() + 1, command.end()}, env, true);
}

// dir_ is declared before pid_, so its folder exists when spawn opens files there. A program name
// without a slash is looked up on PATH.
ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const EnvChanges& env, const std::string& dir)
    : pid_(spawn(program, args, env, dir_ / "out", dir_ / "err",
                 program.find('/') == std::string::npos, dir)) {}

ChildProcess::~ChildProcess() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    // Reaps the killed child before dir_ is destroyed and its folder removed.
    wait(5);
  }
}

// A child can be reaped only once, so the first successful waitpid stores the status and later
// calls answer from exited_.
bool ChildProcess::running() {
  if (exited_) return false;
  int wstatus = 0;
  if (waitpid(pid_, &wstatus, WNOHANG) == pid_) {
    exited_ = true;
    status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  return !exited_;
}

int ChildProcess::wait(double seconds) {
  // Polls every 10 ms: wait(5) sleeps at most 500 times, and wait(0) only makes the check below.
  for (int i = 0; i < static_cast<int>(seconds * 100) && running(); ++i) ::usleep(10'000);
  return running() ? -1 : status_;
}

void ChildProcess::signal(int sig) {
  // A child that ends just after this check stays a zombie until the next running(), so its pid
  // cannot yet belong to another process.
  if (running()) ::kill(pid_, sig);
}

std::string ChildProcess::out() const {
  return read_file(dir_ / "out");
}
std::string ChildProcess::err() const {
  return read_file(dir_ / "err");
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/mode13-test-XXXXXX";
  // mkdtemp replaces the X's in place, so templ holds the real folder name afterwards.
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view p : pieces) out.append(p.data(), p.size());
  return out;
}

std::set<std::string> words_after(const std::string& text, const std::string& marker, char end) {
  std::set<std::string> found;
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    const auto start = at + marker.size();
    // Without a closing `end`, find gives npos and the word runs to the end of the text.
    found.insert(text.substr(start, text.find(end, start) - start));
  }
  return found;
}

std::set<std::string> needed_libraries(const std::string& path) {
  const ProcessResult dynamic = run_tool({"readelf", "--dynamic", path});
  if (dynamic.status != 0)
    throw std::runtime_error("readelf cannot read " + path + ": " + dynamic.err);
  std::set<std::string> needed = words_after(dynamic.out, "Shared library: [", ']');
  for (const char* runtime : {"libasan.so.8", "libubsan.so.1"}) needed.erase(runtime);
  return needed;
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> list_dir(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list.
  for (const auto& e : std::filesystem::directory_iterator(path, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace mode13::testing
