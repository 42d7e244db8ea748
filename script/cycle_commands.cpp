// Group C: the cycling slots' fields, written in place. The slot's counter is never touched, so a
// slot changed while it runs takes its next step when its counter, counting on from where it
// stood, reaches the new delay.

#include <array>

#include "script/command_params.hpp"
#include "script/commands.hpp"

namespace mode13 {

namespace {

// Slot numbers 0-15 name the sixteen slots. A slot number above 15 names none: the command still
// reads all its parameters, so the script is read as it stands, and no slot changes.
template <typename T>
void store_in_slot(std::array<T, kCycleSlotCount>& field, std::uint16_t slot, std::uint8_t value) {
  if (slot < kCycleSlotCount) field[slot] = static_cast<T>(value);  // delay keeps its 8 bits
}

// Cs, Cd, Cf and Cl: the slot number, then the one field's value.
template <typename T>
void set_slot_field(Show& show, std::array<T, kCycleSlotCount> CycleTable::*field) {
  const std::uint16_t slot = read_param(show);
  store_in_slot(show.content.cycle_slots.*field, slot, read_byte_param(show));
}

}  // namespace

// Each field is written as soon as its parameter has been read; mode comes before delay.
void cycle_slot_command(Show& show) {
  CycleTable& slots = show.content.cycle_slots;
  const std::uint16_t slot = read_param(show);
  store_in_slot(slots.first, slot, read_byte_param(show));
  store_in_slot(slots.last, slot, read_byte_param(show));
  store_in_slot(slots.mode, slot, read_byte_param(show));
  store_in_slot(slots.delay, slot, read_byte_param(show));
}

void cycle_delay_command(Show& show) {
  set_slot_field(show, &CycleTable::delay);
}

void cycle_mode_command(Show& show) {
  set_slot_field(show, &CycleTable::mode);
}

void cycle_first_command(Show& show) {
  set_slot_field(show, &CycleTable::first);
}

void cycle_last_command(Show& show) {
  set_slot_field(show, &CycleTable::last);
}

}  // namespace mode13
