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
  trappedStep(machine,
              [&] { openSequential(channels, dataFileName, dataChannel, FileMode::ForInput); });
  trappedStep(machine, [&] {
    debt.deficit = readItem(channels, dataChannel, ValueType::Double).value;
    debt.baseDebt = readItem(channels, dataChannel, ValueType::Double).value;
    debt.taxpayers = static_cast<float>(readItem(channels, dataChannel, ValueType::Single).value);
  });
  trappedStep(machine, [&] { closeChannel(channels, dataChannel); });
}

int writeDataFile(Program& program) {
  Machine& machine = program.machine;
  FileChannels& channels = machine.channels;
  const DebtState& debt = program.state.debt;
  int firstError = 0;
  // Each error still goes to the trap; the first one is also kept, as the
  // one that stopped the save.
  auto saveStep = [&](auto body) {
    trappedStep(machine, [&] {
      try {
        body();
      } catch (const RunTimeError& error) {
        if (firstError == 0) firstError = error.number;
        throw;
      }
    });
  };
  saveStep([&] { openSequential(channels, dataFileName, dataChannel, FileMode::ForOutput); });
  saveStep([&] {
    writeRecord(channels, dataChannel, {debt.deficit, debt.baseDebt, debt.taxpayers});
  });
  saveStep([&] { closeChannel(channels, dataChannel); });
  return firstError;
}

}  // namespace dc
