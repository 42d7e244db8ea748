#include "machine/dos/dosbox.hpp"

#include <filesystem>
#include <utility>

namespace mode13::testing {

namespace {

// How many times faster than real time the emulated PC runs, as far as the host keeps up.
constexpr int kClockRate = 8;

std::string conf_text(const std::string& c_dir, const DosBoxMachine& machine) {
  return join(
      {"[sdl]\n"
       "fullscreen=false\n"
       "output=surface\n"
       "waitonerror=false\n"
       "[dosbox]\n"
       "machine=",
       machine.adapter,
       "\n"
       "memsize=16\n"
       "[render]\n"
       "frameskip=0\n"
       "[cpu]\n"
       "cputype=auto\n"
       "core=",
       machine.core,
       "\n"
       "cycles=fixed ",
       std::to_string(machine.cycles),
       "\n"
       "[mixer]\n"
       "nosound=true\n"
       "[speaker]\n"
       "pcspeaker=true\n"
       "[autoexec]\n"
       "@echo off\n"
       "mount c \"",
       c_dir,
       "\"\n"
       "c:\n"
       "call RUN.BAT\n"
       "exit\n"});
}

}  // namespace

DosBox::DosBox(DosBoxMachine machine) : machine_(std::move(machine)) {
  std::filesystem::create_directories(dir_ / "c");
  std::filesystem::create_directories(dir_ / "home");
}

DosBoxResult DosBox::run(const std::vector<std::string>& batch, double limit_seconds) {
  return run_in_window(batch, limit_seconds, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                       {});
}

DosBoxResult DosBox::run_in_window(const std::vector<std::string>& batch, double limit_seconds,
                                   const EnvChanges& display,
                                   const std::function<void(ChildProcess& dosbox)>& meanwhile) {
  std::string bat;
  for (const std::string& line : batch) bat += line + "\r\n";
  write_file(c("RUN.BAT"), bat);
  write_file(dir_ / "dosbox.conf", conf_text(dir_ / "c", machine_));
  EnvChanges env = {join({"HOME=", dir_ / "home"}), "LD_PRELOAD=" MODE13_DOSBOX_CLOCK_LIB,
                    join({"MODE13_CLOCK_RATE=", std::to_string(kClockRate)})};
  env.insert(env.end(), display.begin(), display.end());
  ChildProcess dosbox("dosbox", {"-conf", dir_ / "dosbox.conf"}, env, dir_.path());
  if (meanwhile) meanwhile(dosbox);
  DosBoxResult result;
  result.finished = dosbox.wait(limit_seconds) != -1;
  result.log = dosbox.out() + dosbox.err();
  return result;
}

std::vector<std::string> run_noting_status(const std::string& command,
                                           const std::string& status_file) {
  // IF ERRORLEVEL 1 holds for every status from 1 up; ECHO leaves the status as it is. No labels,
  // so that one batch may note several programs. DOSBox opens a line's output file whether its
  // condition holds or not: appended to, the file takes only the line that ran.
  return {command, join({"if errorlevel 1 echo 1>>", status_file}),
          join({"if not errorlevel 1 echo 0>>", status_file})};
}

}  // namespace mode13::testing
