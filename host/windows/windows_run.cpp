/*
 * Builds the clock, window, sound and driver for one run and plays the show through them. The
 * driver is declared last, so it is destroyed before the parts it refers to.
 */
#include "host/windows/windows_run.hpp"

#include <memory>

#include "host/realtime/driver.hpp"
#include "host/realtime/paced_run.hpp"
#include "host/windows/timer_clock.hpp"
#include "host/windows/wave_out.hpp"
#include "host/windows/window.hpp"
#include "host/windows/window_view.hpp"

namespace mode13::host {

int run_in_windows_window(Show& show, const SessionOptions& options, const Messages& messages,
                          const WindowsRunExtras& extras) {
  become_dpi_aware();
  // The clock exists before the window, so its callback reads this pointer, which is null until
  // the window has been built.
  Window* shown = nullptr;  // the window's messages are handled during the clock's waits
  TimerClock clock(
      [&shown] {
        if (shown) shown->handle_messages();
      },
      extras.speed);
  const pc::Nanos started = clock.now();  // the show starts while the window and sound open
  Window window(L"Mode13");
  shown = &window;
  // Null without a sound device; the driver then gets a null sink.
  const std::unique_ptr<WaveOut> audio =
      WaveOut::open([&messages](const std::string& line) { messages.say(line); });

  WindowView view(window);
  DriverSetup setup{.clock = clock,
                    .views = extras.views,
                    .audio = audio.get(),
                    .inputs = {&view},
                    .keep_final_screen = true,
                    .first_show_time_zero = started};
  setup.views.push_back(&view);
  setup.inputs.insert(setup.inputs.end(), extras.inputs.begin(), extras.inputs.end());
  // A copy, so the caller's options keep their own output setting.
  SessionOptions session = options;
  session.show_output = ShowOutput::immediate;
  RealtimeDriver driver(std::move(setup), session);
  return run_paced(driver, show, clock);
}

}  // namespace mode13::host
