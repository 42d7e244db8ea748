/*
 * Runs small programs on the software PC and checks what they see and what they leave behind:
 * virtual time, display memory, refreshes, ticks, keys and speaker. The fixture starts a program
 * and steps the machine, which pauses at a refresh or at a time limit, and gathers refreshes and
 * trace events between steps. Time is counted in nanoseconds by the machine itself, so the tests
 * compare it exactly. Checks inside a program look at the machine in mid-run, and those after
 * run() look at what was gathered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "machine/pc/bios_fonts.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/vga/vga_state.hpp"

namespace mode13::pc {
namespace {

// Runs programs on a fresh PC stepped refresh by refresh, keeping the refreshes handed over and
// every trace event, and gives the PC back for inspection.
struct Fixture {
  SoftwarePc pc;
  // Refresh number and a copy of the display state at that moment, as the PC's own state goes on
  // changing.
  std::vector<std::pair<std::uint64_t, VgaState>> frames;
  std::vector<TraceEvent> events;

  Fixture() { pc.keep_trace(true); }

  // To the program's end; a program still running at `stop_at` is stopped there.
  RunOutcome run(const std::function<void(SoftwarePc&)>& program, Nanos stop_at = kNever) {
    // The program is captured by reference. That holds because run() does not return before the
    // program has ended or been stopped.
    pc.start([&] { program(pc); });
    while (pc.program() == ProgramState::running)
      if (step(stop_at) == Pause::time) pc.stop();
    // A stop comes after the last step has handed over its events, so the trace is taken once
    // more.
    take_trace();
    return pc.outcome();
  }

  // After the program: the clock runs on to t.
  void idle_until(Nanos t) {
    // Steps also end at refreshes on the way, and these are still kept in frames.
    while (step(t) != Pause::time) {
    }
  }

 private:
  Pause step(Nanos until) {
    const Pause pause = pc.step(until);
    take_trace();
    if (pause == Pause::refresh) frames.emplace_back(pc.last_refresh().frame, pc.vga());
    return pause;
  }
  // Each batch goes into a fresh vector and is appended, so events covers the whole run in order.
  void take_trace() {
    std::vector<TraceEvent> step_events;
    pc.take_trace(step_events);
    events.insert(events.end(), step_events.begin(), step_events.end());
  }
};

TEST(Timing, EventTimesAreComputedFromTheirIndex) {
  // 125875 frames of 359200 dots are exactly 1796 s; 298295 ticks of 65536 / 1193180 s are 16384 s.
  EXPECT_EQ(retrace_start_ns(125875), 1796 * kNanosPerSecond);
  // Multiplying 125875000 by 359200 and then by a billion gives about 4.5e22, more than 64 bits
  // hold, so this fails if the time is worked out that way.
  EXPECT_EQ(retrace_start_ns(125875 * 1000), 1796000 * kNanosPerSecond);
  EXPECT_EQ(tick_ns(298295), 16384 * kNanosPerSecond);
  EXPECT_EQ(tick_ns(298295ull * 1000), 16384000 * kNanosPerSecond);
  // The retrace lasts two lines of 800 dots: 1600 dots at 25.175 MHz are 63555 ns.
  EXPECT_EQ(retrace_end_ns(1) - retrace_start_ns(1), 63555u);
}

// Inside a retrace the wait costs nothing; outside, it runs to the start of the next one. Two
// waits in a row therefore advance by one refresh at most, and a program that wants the following
// frame must first spend time beyond the retrace's end.
TEST(SoftwarePc, WaitRetraceReturnsAtOnceInsideARetrace) {
  Fixture f;
  f.run([](SoftwarePc& pc) {
    pc.wait_retrace();  // t = 0 lies inside retrace 0
    EXPECT_EQ(pc.now(), 0u);
    pc.dac_write(0, 1, std::vector<std::uint8_t>(3, 0));  // 150 ns, the retrace goes on
    pc.wait_retrace();
    EXPECT_EQ(pc.now(), 150u);
    // 320 bytes at 400 ns are 128000 ns, about twice the length of a retrace.
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(320, 1));  // a row outlasts the retrace
    pc.wait_retrace();
    EXPECT_EQ(pc.now(), retrace_start_ns(1));
    pc.wait_retrace();
    EXPECT_EQ(pc.now(), retrace_start_ns(1));
  });
}

TEST(SoftwarePc, TransfersTakeTheirBusTime) {
  struct Case {
    const char* name;
    std::function<void(SoftwarePc&)> op;
    Nanos ns;
  };
  std::vector<std::uint8_t> buf(64000, 5);
  std::array<std::uint8_t, kCharGeneratorSize> font{};
  // Picture, text and font bytes cost 400 ns each and DAC bytes 50 ns. Only bytes that are moved
  // count: from offset 63990 just 10 of the 100 fit, so 4000 ns, and one DAC entry takes 3 bytes
  // of the large buffer, so 150 ns.
  const Case cases[] = {
      {"picture row", [&](SoftwarePc& pc) { pc.write_frame_buffer(0, std::span(buf).first(320)); },
       128'000},
      {"picture column byte",
       [&](SoftwarePc& pc) { pc.write_frame_buffer(7, std::span(buf).first(1)); }, 400},
      {"band copy", [&](SoftwarePc& pc) { pc.write_frame_buffer(0, std::span(buf).first(10880)); },
       4'352'000},
      {"whole picture", [&](SoftwarePc& pc) { pc.write_frame_buffer(0, buf); }, 25'600'000},
      {"past the end",
       [&](SoftwarePc& pc) { pc.write_frame_buffer(63990, std::span(buf).first(100)); }, 4'000},
      {"DAC entry", [&](SoftwarePc& pc) { pc.dac_write(9, 1, buf); }, 150},
      {"whole DAC write", [&](SoftwarePc& pc) { pc.dac_write(0, 256, buf); }, 38'400},
      {"whole DAC read", [&](SoftwarePc& pc) { pc.dac_read(0, 256, buf); }, 38'400},
      {"font out", [&](SoftwarePc& pc) { pc.read_char_generator(font); }, 3'276'800},
      {"font in", [&](SoftwarePc& pc) { pc.write_char_generator(font); }, 3'276'800},
      {"text cell", [&](SoftwarePc& pc) { pc.write_text_cells(0, std::span(buf).first(2)); }, 800},
      {"free operations",
       [&](SoftwarePc& pc) {
         pc.set_graphics_mode();
         pc.screen_off();
         pc.screen_on();
         pc.speaker_on();
         pc.speaker_set_divisor(440);
         pc.speaker_off();
         (void)pc.key_available();
         (void)pc.read_ticks();
         pc.set_text_mode();
         (void)pc.rom_font(6);
       },
       0},
  };
  // A fresh PC starts at time 0, so the clock afterwards is the cost of the operation alone.
  for (const Case& c : cases) {
    Fixture f;
    f.run([&](SoftwarePc& pc) {
      pc.write_frame_buffer(0, {});  // nothing to move: no time
      c.op(pc);
      EXPECT_EQ(pc.now(), c.ns) << c.name;
    });
  }
}

// Three entries from 255 on are 255, 0 and 1, so the second colour lands at byte 0 and the third
// at byte 3. Reading wraps the same way.
TEST(SoftwarePc, DacIndexWrapsAndReadsBackWhatWasWritten) {
  Fixture f;
  f.run([](SoftwarePc& pc) {
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    pc.dac_write(255, 3, rgb);
    std::vector<std::uint8_t> out(9);
    pc.dac_read(255, 3, out);
    EXPECT_EQ(out, rgb);
    EXPECT_EQ(pc.vga().dac[255 * 3], 1);
    EXPECT_EQ(pc.vga().dac[0], 4);
    EXPECT_EQ(pc.vga().dac[3], 7);
    // Entry 10 starts at byte 30 and takes all three bytes; entry 11, at byte 33, keeps its 0.
    pc.dac_write(10, 256, std::span(rgb).first(3));  // a short buffer ends the transfer
    EXPECT_EQ(pc.vga().dac[30], 1);
    EXPECT_EQ(pc.vga().dac[33], 0);
  });
}

// The DAC's registers are 6 bits wide, as DOSBox's VGA has them too: a component of 64 or more
// keeps its low 6 bits.
TEST(SoftwarePc, DacKeepsTheLowSixBitsOfEachComponent) {
  Fixture f;
  f.run([](SoftwarePc& pc) {
    // Worked out: 65 & 63 = 1, 85h & 63 = 5 and 255 & 63 = 63.
    const std::vector<std::uint8_t> rgb = {63, 64, 65, 0x80 | 5, 0xC0 | 63, 255};
    pc.dac_write(7, 2, rgb);
    std::vector<std::uint8_t> out(6);
    pc.dac_read(7, 2, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{63, 0, 1, 5, 63, 63}));
  });
}

TEST(SoftwarePc, FrameKIsTheStateJustBeforeRetraceK) {
  Fixture f;
  f.run([](SoftwarePc& pc) {
    const std::vector<std::uint8_t> row(320, 0);
    pc.set_graphics_mode();
    pc.write_frame_buffer(0, std::vector<std::uint8_t>{7});
    pc.write_frame_buffer(320, row);  // past the end of retrace 0
    pc.wait_retrace();                // retrace 1: frame 1 has the 7
    pc.write_frame_buffer(1, std::vector<std::uint8_t>{8});
    pc.write_frame_buffer(320, row);
    pc.wait_retrace();  // retrace 2: frame 2 has the 8 as well
  });
  // The retrace at time 0 hands over no refresh, so the first one kept is number 1.
  ASSERT_EQ(f.frames.size(), 2u);
  EXPECT_EQ(f.frames[0].first, 1u);
  EXPECT_EQ(f.frames[0].second.frame_buffer[0], 7);
  // The 8 was written while retrace 1 was still going on, yet it belongs to frame 2: a frame is
  // fixed at the start of its retrace.
  EXPECT_EQ(f.frames[0].second.frame_buffer[1], 0);
  EXPECT_EQ(f.frames[1].first, 2u);
  EXPECT_EQ(f.frames[1].second.frame_buffer[1], 8);
}

TEST(SoftwarePc, ARefreshDuringATransferShowsTheBytesWrittenSoFar) {
  Fixture f;
  f.run([](SoftwarePc& pc) {
    pc.set_graphics_mode();
    // Start 1000 bytes (400 us) before retrace 1.
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(retrace_start_ns(1) / 400 - 1000, 0));
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(64000, 9));
  });
  // The copy runs from about 13.9 ms to 39.5 ms, past the retraces at 14.3 ms and 28.5 ms but not
  // the one at 42.8 ms.
  ASSERT_EQ(f.frames.size(), 2u);
  const auto& shown = f.frames[0].second.frame_buffer;
  // Retrace 1 starts at about 14268123 ns, so the first write moves 35670 - 1000 = 34670 bytes and
  // the copy starts at 13868000 ns. That leaves 400123 ns, enough for 1000 whole bytes: byte 999
  // is new and byte 1000 still old.
  const Nanos start = (retrace_start_ns(1) / 400 - 1000) * 400;
  const std::size_t written = (retrace_start_ns(1) - start) / 400;
  EXPECT_EQ(shown[written - 1], 9);
  EXPECT_EQ(shown[written], 0);
  EXPECT_EQ(f.pc.vga().frame_buffer[63999], 9);
}

TEST(SoftwarePc, TickHandlerRunsBetweenStepsAtItsOwnTime) {
  Fixture f;
  // The handler is a plain function pointer, so its lambda can capture nothing and reaches the
  // test's data through statics. Statics outlive the test, hence the clearing and the new pointer
  // on each run.
  static std::vector<Nanos> calls;
  calls.clear();
  static SoftwarePc* pc_ptr;
  pc_ptr = &f.pc;
  f.run([](SoftwarePc& pc) {
    const TickHandler bios = pc.install_tick_handler({[](void*) {
                                                        calls.push_back(pc_ptr->now());
                                                        pc_ptr->speaker_on();
                                                      },
                                                      nullptr});
    // Installing returns the handler that was there before, here the empty default, and the
    // program must keep it to put it back later.
    EXPECT_EQ(bios, TickHandler{});
    // The whole-picture copy from 40 ms to 65.6 ms spans tick 1 at 54.9 ms.
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(100000, 1));  // 64000 land: 25.6 ms
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(64000, 2));
    // These 36000 bytes take 14.4 ms, from 51.2 ms to 65.6 ms, so the tick comes in the middle of
    // this write.
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(100000 - 64000, 2));
    EXPECT_EQ(calls.size(), 1u);
    pc.restore_tick_handler(bios);
    pc.wait_tick_change(pc.read_ticks());
    EXPECT_EQ(calls.size(), 1u);  // the BIOS hook is back
  });
  ASSERT_EQ(calls.size(), 1u);
  // The handler sees the tick's own time, not the end of the transfer it interrupted, and the
  // speaker change it makes carries that time too.
  EXPECT_EQ(calls[0], tick_ns(1));
  ASSERT_FALSE(f.pc.speaker().changes().empty());
  EXPECT_EQ(f.pc.speaker().changes()[0].t, tick_ns(1));
}

// No program is needed for the clock to run. The limit is inclusive: having run to the time of
// tick n, the PC has counted tick n.
TEST(SoftwarePc, TickCountWrapsAfterADay) {
  SoftwarePc pc;
  pc.run_until(tick_ns(kTicksPerDay - 1));
  EXPECT_EQ(pc.tick_count(), kTicksPerDay - 1);
  pc.run_until(tick_ns(kTicksPerDay));
  EXPECT_EQ(pc.tick_count(), 0u);
}

// The wait compares the count with the value the caller read earlier, not with the count at the
// call. A tick that falls between the read and the wait is therefore not missed.
TEST(SoftwarePc, WaitTickChangeCountsTheFirstChangeEvenIfItFollowsAtOnce) {
  Fixture f;
  f.run([](SoftwarePc& pc) {
    const std::uint32_t start = pc.read_ticks();
    EXPECT_EQ(pc.wait_tick_change(start), start + 1);
    EXPECT_EQ(pc.now(), tick_ns(1));
    EXPECT_EQ(pc.wait_tick_change(start), start + 1);  // already changed: at once
    EXPECT_EQ(pc.now(), tick_ns(1));
  });
}

TEST(SoftwarePc, KeyboardBufferHoldsFifteenKeystrokes) {
  Fixture f;
  // The index serves as scan code, so the reads below also show that order is kept and that it is
  // the newest key, 15, that is dropped.
  for (int i = 0; i < 16; ++i) f.pc.schedule_key(0, {static_cast<std::uint8_t>(i), 'a'});
  f.pc.schedule_key(5 * kNanosPerSecond, {0x1C, '\r'});
  f.run([](SoftwarePc& pc) {
    EXPECT_TRUE(pc.key_available());    // keys pressed before the program looks are waiting
    EXPECT_EQ(pc.keys_waiting(), 15u);  // the 16th found the buffer full
    for (int i = 0; i < 15; ++i) EXPECT_EQ(pc.read_key().scan, i);
    const Nanos before = pc.now();
    EXPECT_LT(before, kNanosPerSecond);
    EXPECT_EQ(pc.read_key().character, '\r');  // waits for the key at 5 s
    EXPECT_EQ(pc.now(), 5 * kNanosPerSecond);
  });
}

TEST(SoftwarePc, SpeakerDivisorAndGate) {
  // The quotient of 1193180 and the frequency is cut, not rounded: 1193180 / 33 = 36156.97 gives
  // 36156, and 1193180 / 15803 = 75.5 gives 75.
  EXPECT_EQ(divisor_for_frequency(33), 36156);
  EXPECT_EQ(divisor_for_frequency(15803), 75);
  EXPECT_EQ(divisor_for_frequency(440), 2711);
  EXPECT_EQ(divisor_for_frequency(19), 62798);
  EXPECT_EQ(divisor_for_frequency(18), 0);  // 66287 does not fit: the longest count, 65536
  EXPECT_EQ(divisor_for_frequency(0), 0);
  Fixture f;
  f.run([](SoftwarePc& pc) {
    pc.speaker_off();
    pc.speaker_set_divisor(440);
    pc.speaker_on();
    // Bits 0 and 1 of port 61h are the timer's gate and the speaker's data line; both must be set
    // for the timer to sound.
    EXPECT_EQ(pc.speaker().port61() & 3, 3);
    pc.speaker_on();
    pc.speaker_off();
    EXPECT_EQ(pc.speaker().port61() & 3, 0);
  });
  // Every call is traced; only real changes are kept for the sound.
  int on = 0, off = 0;
  for (const auto& e : f.events) {
    on += e.kind == TraceKind::speaker_on;
    off += e.kind == TraceKind::speaker_off;
  }
  EXPECT_EQ(on, 2);
  EXPECT_EQ(off, 2);
  // The first speaker_off found the speaker off already and the second speaker_on found it on, so
  // neither adds a change.
  EXPECT_EQ(f.pc.speaker().changes().size(), 3u);  // divisor, gate on, gate off
  EXPECT_EQ(f.pc.speaker().changes()[0].divisor, 2711);
}

TEST(SoftwarePc, ModeSetsLoadTheBiosDefaults) {
  Fixture f;
  f.run([](SoftwarePc& pc) {
    // The stray pixels and the blanked screen give the mode set something to undo; without them
    // the checks below could pass on a fresh PC.
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(100, 3));
    pc.screen_off();
    pc.set_graphics_mode();
    // This refers to the live state, so the same name shows the text mode's values further down.
    const VgaState& v = pc.vga();
    EXPECT_EQ(v.mode, VideoMode::graphics);
    EXPECT_FALSE(v.sequencer.blanked());
    EXPECT_EQ(v.frame_buffer[0], 0);
    for (int i = 248 * 3; i < 768; ++i) EXPECT_EQ(v.dac[i], 0);
    const std::uint8_t white[3] = {63, 63, 63}, brown[3] = {42, 21, 0}, grey8[3] = {28, 28, 28};
    EXPECT_TRUE(std::equal(white, white + 3, &v.dac[15 * 3]));
    EXPECT_TRUE(std::equal(brown, brown + 3, &v.dac[6 * 3]));
    EXPECT_TRUE(std::equal(grey8, grey8 + 3, &v.dac[24 * 3]));
    EXPECT_EQ(v.dac[32 * 3 + 2], 63);  // the colour blocks start with blue
    EXPECT_EQ(v.dac[247 * 3], 11);     // and end with a pale, dark blue-ish colour

    pc.screen_off();
    pc.set_text_mode();
    EXPECT_EQ(v.mode, VideoMode::text);
    EXPECT_FALSE(v.sequencer.blanked());
    EXPECT_EQ(v.cursor_row, 0);
    EXPECT_EQ(v.cursor_column, 0);
    EXPECT_EQ(v.text_cells[0], ' ');
    EXPECT_EQ(v.text_cells[1], 7);
    // The attribute of the last cell: 2 * (24 * 80 + 79) + 1 = 3999.
    EXPECT_EQ(v.text_cells[3999], 7);
    // Text colours pass through the attribute palette, so colour 6 is looked up at DAC entry 14h
    // and colour 8 at 38h, not at entries 6 and 8 as in graphics mode.
    const std::uint8_t brown_text[3] = {42, 21, 0}, grey[3] = {21, 21, 21};
    EXPECT_TRUE(std::equal(brown_text, brown_text + 3, &v.dac[0x14 * 3]));
    EXPECT_TRUE(std::equal(grey, grey + 3, &v.dac[0x38 * 3]));
    EXPECT_EQ(v.dac[64 * 3], 0);
    // The character generator holds the 8x16 glyphs in rows 0-15 of each 32-row slot.
    EXPECT_TRUE(std::equal(bios_font_8x16.begin() + 'A' * 16, bios_font_8x16.begin() + 'B' * 16,
                           v.char_generator.begin() + 'A' * 32));
    for (int row = 16; row < 32; ++row) EXPECT_EQ(v.char_generator['A' * 32 + row], 0);
  });
}

// Blanking is a sequencer bit apart from the display memory, so a program can draw a picture
// unseen and then show it whole.
TEST(SoftwarePc, ScreenOffKeepsMemoryAndBlanksTheDisplay) {
  Fixture f;
  f.run([](SoftwarePc& pc) {
    pc.set_graphics_mode();
    pc.screen_off();
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(64000, 4));
    EXPECT_TRUE(pc.vga().sequencer.blanked());
    EXPECT_EQ(pc.vga().frame_buffer[12345], 4);
    pc.screen_on();
    EXPECT_FALSE(pc.vga().sequencer.blanked());
  });
}

TEST(SoftwarePc, RomFontSelectors) {
  SoftwarePc pc;
  EXPECT_EQ(pc.rom_font(3).data(), bios_font_8x8.data());
  EXPECT_EQ(pc.rom_font(2).data(), bios_font_8x14.data());
  EXPECT_EQ(pc.rom_font(6).data(), bios_font_8x16.data());
  // Other selectors still give a table of full size, 256 glyphs of 16 rows.
  for (std::uint8_t other : {0, 1, 4, 5, 7, 255}) EXPECT_EQ(pc.rom_font(other).size(), 4096u);
}

TEST(SoftwarePc, ARunEndsByExitOrByStopAndTheMonitorKeepsItsScreen) {
  Fixture f;
  const RunOutcome exited = f.run([](SoftwarePc& pc) {
    pc.set_graphics_mode();
    pc.write_char('\r');
    pc.exit_process(5);
  });
  EXPECT_EQ(exited.end, RunOutcome::End::exited);
  EXPECT_EQ(exited.exit_code, 5);
  EXPECT_EQ(f.pc.program(), ProgramState::exited);
  // The machine goes on refreshing after the program has exited, and the exit leaves the video
  // mode as it was. Refresh 3 falls exactly on the limit and is still handed over.
  f.idle_until(retrace_start_ns(3));
  ASSERT_EQ(f.frames.size(), 3u);
  EXPECT_EQ(f.frames.back().second.mode, VideoMode::graphics);

  Fixture g;
  const RunOutcome stopped = g.run(
      [](SoftwarePc& pc) {
        while (true) pc.wait_tick_change(pc.read_ticks());
      },
      kNanosPerSecond);
  EXPECT_EQ(stopped.end, RunOutcome::End::stopped);
  // One second lies between ticks 18 and 19, so the stop reaches the program in the middle of a
  // wait and the clock does not run on to the next tick.
  EXPECT_EQ(g.pc.now(), kNanosPerSecond);
}

}  // namespace
}  // namespace mode13::pc
