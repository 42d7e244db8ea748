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
void set_slot_field(const CommandContext& command,
                    std::array<T, kCycleSlotCount> CycleTable::*field) {
  const std::uint16_t slot = read_param(command);
  store_in_slot(command.content.cycle_slots.*field, slot, read_byte_param(command));
}

}  // namespace

void cycle_slot_command(const CommandContext& command) {
  CycleTable& slots = command.content.cycle_slots;
  const std::uint16_t slot = read_param(command);
  store_in_slot(slots.first, slot, read_byte_param(command));
  store_in_slot(slots.last, slot, read_byte_param(command));
  store_in_slot(slots.mode, slot, read_byte_param(command));
  store_in_slot(slots.delay, slot, read_byte_param(command));
}

void cycle_delay_command(const CommandContext& command) {
  set_slot_field(command, &CycleTable::delay);
}

void cycle_mode_command(const CommandContext& command) {
  set_slot_field(command, &CycleTable::mode);
}

void cycle_first_command(const CommandContext& command) {
  set_slot_field(command, &CycleTable::first);
}

void cycle_last_command(const CommandContext& command) {
  set_slot_field(command, &CycleTable::last);
}

}  // namespace mode13
