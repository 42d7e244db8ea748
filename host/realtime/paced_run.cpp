/*
 * Steps the driver until its run is over, sleeping between steps until next_due().
 */
#include "host/realtime/paced_run.hpp"

namespace mode13::host {

int run_paced(RealtimeDriver& driver, Show& show, SleepingClock& clock) {
  driver.start(show);
  while (driver.advance()) clock.sleep_until(driver.next_due());
  return driver.finish();
}

}  // namespace mode13::host
