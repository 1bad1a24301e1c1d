#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <sstream>

#include "app/clock_loop.h"
#include "command_line.h"
#include "hosts/headless/headless_host.h"
#include "hosts/system/posix/posix_console.h"
#include "hosts/system/posix/posix_file_system.h"
#include "pages/parade.h"
#include "platform/machine.h"
#include "platform/text_output.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "views/debt_chart.h"
#include "views/frames.h"
#include "views/sprites.h"

namespace dc {
namespace {

// A main screen on a headless machine whose clock stands still.
struct Bench {
  std::ostringstream out, err;
  PosixConsole console;
  PosixFileSystem files;
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Program> program;

  Bench() {
    std::string error;
    std::istringstream scriptText("1000000 end\n");
    host = std::make_unique<HeadlessHost>(
        RunOptions{.clockStart = parseClockText("1993-03-15 12:00:00"),
                   .script = *parseScript(scriptText, "bench", error)},
        out, err);
    machine = std::make_unique<Machine>(*host, console, files);
    program = std::make_unique<Program>(*machine);
    Screen& screen = machine->screen;
    setDisplayMode(screen);
    setTextColour(screen, Colour::LightGreen);
    prepareCarSprites(*program);
    prepareDigitSprites(*program);
    drawDebtChart(*program);
    drawPanelFrame(screen);
    DebtState& debt = program->state.debt;
    debt.debt = defaultBaseDebt;
    debt.debtAtBase = defaultBaseDebt;
    debt.taxpayers = defaultTaxpayers;
    debt.tickIncrement = defaultDeficit / 31'536'000 * static_cast<double>(0.11f);
    program->state.loop.panelMode = 1;
    resetParade(*program);
  }
};

void tickWithoutCar(benchmark::State& state) {
  Bench b;
  DebtState& debt = b.program->state.debt;
  for (auto _ : state) {
    debt.nextCarDebt = std::numeric_limits<double>::infinity();
    clockTick(*b.program);
  }
}
BENCHMARK(tickWithoutCar);

// Cars into slot after slot: the panel's repaint and the statistics lines
// come once in twenty.
void tickPlacingCar(benchmark::State& state) {
  Bench b;
  DebtState& debt = b.program->state.debt;
  for (auto _ : state) {
    debt.nextCarDebt = -std::numeric_limits<double>::infinity();
    clockTick(*b.program);
  }
}
BENCHMARK(tickPlacingCar);

// The dearest car: the first of a cycle, which repaints the panel.
void tickPlacingFirstCar(benchmark::State& state) {
  Bench b;
  DebtState& debt = b.program->state.debt;
  for (auto _ : state) {
    debt.nextCarDebt = -std::numeric_limits<double>::infinity();
    resetParade(*b.program);
    clockTick(*b.program);
  }
}
BENCHMARK(tickPlacingFirstCar);

// The dearest but one: the twentieth, which prints the statistics.
void tickPlacingLastCar(benchmark::State& state) {
  Bench b;
  DebtState& debt = b.program->state.debt;
  ParadeState& parade = b.program->state.parade;
  for (auto _ : state) {
    debt.nextCarDebt = -std::numeric_limits<double>::infinity();
    parade.carX = 533;
    parade.carRowY = 268;
    parade.carCount = 19;
    clockTick(*b.program);
  }
}
BENCHMARK(tickPlacingLastCar);

}  // namespace
}  // namespace dc
