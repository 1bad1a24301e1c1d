#include "program/data_file.h"

#include "platform/error_trap.h"
#include "platform/file_channels.h"
#include "program/program.h"

namespace dc {

namespace {
constexpr int dataChannel = 1;
}  // namespace

void readDataFile(Program& program) {
  Machine& machine = program.machine;
  FileChannels& channels = machine.channels;
  DebtState& debt = program.state.debt;
  step(machine, [&] { openSequential(channels, dataFileName, dataChannel, FileMode::ForInput); });
  step(machine, [&] {
    debt.deficit = readItem(channels, dataChannel, ValueType::Double).value;
    debt.baseDebt = readItem(channels, dataChannel, ValueType::Double).value;
    debt.taxpayers = static_cast<float>(readItem(channels, dataChannel, ValueType::Single).value);
  });
  step(machine, [&] { closeChannel(channels, dataChannel); });
}

void writeDataFile(Program& program) {
  Machine& machine = program.machine;
  FileChannels& channels = machine.channels;
  const DebtState& debt = program.state.debt;
  step(machine, [&] { openSequential(channels, dataFileName, dataChannel, FileMode::ForOutput); });
  step(machine, [&] {
    writeRecord(channels, dataChannel, {debt.deficit, debt.baseDebt, debt.taxpayers});
  });
  step(machine, [&] { closeChannel(channels, dataChannel); });
}

}  // namespace dc
