/*
 * Asks three figures in turn, puts the built-in one in place of a zero, and offers to save them.
 * The answers go straight into the debt state, so they take effect whether or not they are saved.
 * A failed save is reported and the dialog carries on; the model is evaluated after that, and its
 * texts and the frame are drawn last.
 */
#include "pages/update_dialog.h"

#include "platform/conversions.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/run_time_error.h"
#include "platform/text_output.h"
#include "program/data_file.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "views/frames.h"

namespace dc {

namespace {

// The label on row 22 and the underscores on row 23 that mark where the
// figure is typed (from column 35, after the "? " at 33).
struct Question {
  const char* label;
  const char* underscores;
  // Must match the type that runUpdateDialog takes out with std::get, Double with double and
  // Single with float, or std::get throws.
  ValueType type;
};
// Each question has as many underscores as its default has digits: 13, 12 and 9.
constexpr Question debtQuestion{"Enter National Debt [Default = 4217332692117]",
                                "                               _____________", ValueType::Double};
constexpr Question deficitQuestion{"Enter   Deficit     [Default = 483000000000]",
                                   "                               ____________",
                                   ValueType::Double};
constexpr Question taxpayerQuestion{"Enter   Taxpayers   [Default = 112492218]",
                                    "                               _________", ValueType::Single};

// Why a save failed, from the error that stopped it.
struct SaveFailure {
  int error;
  const char* reason;
};
constexpr SaveFailure saveFailures[] = {
    {err::DiskFull, "the disk is full"},
    {err::PathFileAccessError, "access is refused"},
    {err::PermissionDenied, "the file is in use or read-only"},
    {err::PathNotFound, "its directory is missing"},
    {err::TooManyFiles, "no new file can be made"},
    {err::DeviceIoError, "the disk failed"},
};

// One line on the dialog's row, in its colour; the dialog goes on after a key.
void reportFailedSave(Program& program, int error) {
  Screen& screen = program.screen();
  // An error that is not in the table keeps this general message.
  std::string reason(errorMessage(error));
  for (const SaveFailure& f : saveFailures)
    if (f.error == error) reason = f.reason;
  clearLowerArea(screen);
  moveCursor(screen, 22, 4);
  printText(screen,
            "Could not save " + std::string(dataFileName) + ": " + reason + ". Press any key.",
            PrintEnd::EndLine);
  // The wait leaves the line readable before runUpdateDialog clears the area.
  program.machine.host.accepting(KeysAccepted::AnyKey);
  waitForKey(program.machine);
}

EntryValue ask(Program& program, const Question& question) {
  Screen& screen = program.screen();
  moveCursor(screen, 22, 4);
  printText(screen, question.label, PrintEnd::EndLine);
  moveCursor(screen, 23, 4);
  printText(screen, question.underscores, PrintEnd::EndLine);
  moveCursor(screen, 23, 33);
  return readEntry(program.machine, "", {question.type}).at(0);
}

}  // namespace

void runUpdateDialog(Program& program) {
  Screen& screen = program.screen();
  DebtState& debt = program.state.debt;
  program.state.loop.keyText.clear();

  // An answer of 0 (or Enter alone) selects the built-in figure.
  debt.baseDebt = std::get<double>(ask(program, debtQuestion));
  if (debt.baseDebt == 0) debt.baseDebt = defaultBaseDebt;
  // ask() does not clear the area first, so the old label and the typed digits have to go before
  // the next question.
  clearLowerArea(screen);
  debt.deficit = std::get<double>(ask(program, deficitQuestion));
  if (debt.deficit == 0) debt.deficit = defaultDeficit;
  clearLowerArea(screen);
  // Held in single precision, which moves in steps of 8 at this size: 112492218 becomes 112492216.
  debt.taxpayers = std::get<float>(ask(program, taxpayerQuestion));
  if (debt.taxpayers == 0.0f) debt.taxpayers = defaultTaxpayers;
  clearLowerArea(screen);

  moveCursor(screen, 22, 4);
  program.state.dialog.saveAnswer = std::get<std::string>(
      readEntry(program.machine, "Save new data to KORVALDT.DAT file ? [Y or N]", {ValueType::Text})
          .at(0));
  const std::string& answer = program.state.dialog.saveAnswer;
  // Only a lone y or Y saves; an empty answer, "yes" or anything else goes on without writing the
  // file.
  if (textEquals(answer, "y") || textEquals(answer, "Y")) {
    // A result of 0 means the file was written; any other value is the error number to report.
    if (const int error = writeDataFile(program); error != 0) reportFailedSave(program, error);
  }

  clearLowerArea(screen);
  updateDebtModel(program);
  printModelTexts(program);
  drawLowerRightFrame(screen);
}

}  // namespace dc
