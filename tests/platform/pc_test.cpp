/*
 * Checks the Pc object on a scripted back-end, where keys are queued beforehand, time is
 * simulated, and program runs, pauses and print jobs are recorded. RunCommand either carries out
 * the cleanup of .COR files itself or starts a registered program, which gets a Pc with its own
 * screen but sees the same folder and back-end. RunWithFailureEnd turns a thrown Failure into a
 * message, a wait for a key and the result 1; a normal end gives 0. A test that leads to a failure
 * end therefore queues a key first.
 */
#include "platform/pc.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Machine;
namespace keys = platform::keys;

TEST(Pc, PauseEndsEarlyOnAKeyThatStaysWaiting) {
  Machine m;
  m.backend.Press(Key::Char('x'), 0.5);
  m.pc.Pause(3);
  EXPECT_NEAR(m.backend.Now(), 0.5, 1e-6);
  // Pause only notices the key that cut it from 3 seconds to 0.5; the key must still be there for
  // the next poll.
  EXPECT_EQ(m.pc.PollKey(), Key::Char('x'));
}

TEST(Pc, PauseRunsItsTimeWithoutAKey) {
  Machine m;
  m.pc.Pause(4);
  EXPECT_NEAR(m.backend.Now(), 4.0, 1e-6);
}

TEST(Pc, CleanupLineDeletesCorFiles) {
  Machine m;
  m.WriteFile("FIRST3P.cor", "x");
  m.WriteFile("FIRST3D.COR", "x");
  m.WriteFile("FIRSTdat.dat", "x");
  m.pc.RunCommand("IF EXIST *.COR DEL *.COR >NUL");
  EXPECT_FALSE(m.FileExists("FIRST3P.cor"));
  EXPECT_FALSE(m.FileExists("FIRST3D.cor"));
  EXPECT_TRUE(m.FileExists("FIRSTdat.dat"));
  // The cleanup line must be handled without starting a program under the name "IF".
  EXPECT_TRUE(m.backend.ProgramRuns().empty());
}

TEST(Pc, ProgramRunsOnAMachineOfItsOwnWithItsTail) {
  Machine m;
  m.WriteFile("AGENCY.DAT", "x");
  std::string tail;
  bool saw_disk = false;
  bool fresh_screen = false;
  m.backend.RegisterProgram("subprog1", [&](platform::Pc& pc, std::string_view command_tail) {
    // Copied into a string because a string_view does not own its characters and the tail is
    // examined after the program has ended.
    tail = command_tail;
    saw_disk = pc.disk.Exists("agency.dat");
    // The caller prints "MENU" at this very place before the run, so blanks here prove that the
    // screen is not shared.
    fresh_screen = pc.screen.RowText(5, 1, 4) == "    ";
    pc.screen.PrintAt(1, 1, "CHILD");
  });
  m.pc.screen.PrintAt(5, 1, "MENU");
  m.pc.RunCommand("SUBPROG1   token  ");
  ASSERT_EQ(m.backend.ProgramRuns().size(), 1u);
  EXPECT_EQ(m.backend.ProgramRuns()[0].program, "SUBPROG1");
  // The spaces between name and tail are dropped, but the two at the end are kept.
  EXPECT_EQ(tail, "token  ");
  EXPECT_TRUE(saw_disk);
  EXPECT_TRUE(fresh_screen);
  EXPECT_EQ(m.Text(5, 1, 4), "MENU");  // the caller's own screen
}

// A program started in-process (the scripted machine's sub-programs) has a
// machine of its own on the same back-end: while it runs, a signal end
// removes its scratch files and its caller's; once it has ended, its
// caller's again.
TEST(Pc, ASignalEndRemovesTheScratchFilesOfEveryMachineStillRunning) {
  Machine m;
  m.WriteFile("CALLER.TMP", "x");
  m.pc.RemoveAtSignalEnd("CALLER.TMP");
  m.backend.RegisterProgram("SUBPROG1", [&](platform::Pc& pc, std::string_view) {
    m.WriteFile("CHILD.TMP", "x");
    pc.RemoveAtSignalEnd("CHILD.TMP");
    ASSERT_TRUE(m.backend.at_signal_end);
    m.backend.at_signal_end();
    EXPECT_FALSE(m.FileExists("CHILD.TMP"));
    EXPECT_FALSE(m.FileExists("CALLER.TMP"));
    // Written again, since the call above deleted it; the check after the program's end needs a
    // file that could wrongly be removed.
    m.WriteFile("CHILD.TMP", "x");
  });
  m.pc.RunCommand("SUBPROG1");
  m.WriteFile("CALLER.TMP", "x");
  // The handler must still be set after the program's end, now covering only the caller's files.
  ASSERT_TRUE(m.backend.at_signal_end);
  m.backend.at_signal_end();
  EXPECT_FALSE(m.FileExists("CALLER.TMP"));
  EXPECT_TRUE(m.FileExists("CHILD.TMP")) << "the ended program's files are its own business";
}

TEST(Pc, FailureInAProgramEndsOnlyThatProgram) {
  Machine m;
  m.backend.RegisterProgram("SUBPROG2",
                            [](platform::Pc&, std::string_view) { throw platform::Failure("Disk full: SMITH1E.cor"); });
  m.backend.Press(Key::Char(' '));
  // The Failure must not come out of RunCommand: the caller goes on, and the program's own failure
  // end takes the waiting key.
  m.pc.RunCommand("subprog2 KESTRON");
  EXPECT_EQ(m.backend.ProgramRuns().size(), 1u);
  EXPECT_EQ(m.backend.KeysLeft(), 0u);  // the key of its failure end
}

TEST(Pc, MissingProgramPrintsTheInterpretersMessage) {
  Machine m;
  m.pc.screen.Locate(5, 1);
  m.pc.RunCommand("SUBPROG9 token");
  EXPECT_TRUE(m.backend.ProgramRuns().empty());
  EXPECT_EQ(m.Text(5, 1, 24), "Bad command or file name");
  // No key is queued here; the message stands for a pause of 2 seconds instead.
  EXPECT_EQ(m.backend.Pauses(), std::vector<double>{2});
}

namespace {
void FailingBody(platform::Pc&) { throw platform::Failure("Permission denied: AGENCY.DAT"); }
void PrintingBody(platform::Pc& pc) {
  // What is printed between Begin and End forms one job, and the bytes, form feed included, arrive
  // unchanged.
  pc.BeginPrintCopy("CLARIVON test copy 1");
  pc.PrintBytes("line\r\n\f\r\n");
  pc.EndPrintCopy();
}
}  // namespace

TEST(Pc, FailureEndNamesTheFailureAndWaitsForAKey) {
  Machine m;
  m.backend.Press(Key::Char(' '));
  EXPECT_EQ(platform::RunWithFailureEnd(m.pc, [&] { FailingBody(m.pc); }), 1);
  EXPECT_EQ(m.Text(24, 1, 29), "Permission denied: AGENCY.DAT");
  EXPECT_EQ(m.Text(25, 1, 31), "Hit any key to return to system");
  EXPECT_EQ(m.backend.KeysLeft(), 0u);
}

TEST(Pc, PrinterSendsOneJobPerCopyAndAMissingPrinterFails) {
  Machine m;
  EXPECT_EQ(platform::RunWithFailureEnd(m.pc, [&] { PrintingBody(m.pc); }), 0);
  ASSERT_EQ(m.backend.PrintJobs().size(), 1u);
  EXPECT_EQ(m.backend.PrintJobs()[0], "line\r\n\f\r\n");
  m.backend.SetPrinterMissing(true);
  m.backend.Press(Key::Char(' '));
  EXPECT_EQ(platform::RunWithFailureEnd(m.pc, [&] { PrintingBody(m.pc); }), 1);
  // The count stays at 1: the copy that failed for want of a printer leaves no partial job behind.
  EXPECT_EQ(m.backend.PrintJobs().size(), 1u);
}

TEST(ScriptedBackend, AStepBudgetEndsARunThatNeverTakesItsKeys) {
  Machine m;
  m.backend.step_limit = 500;
  m.backend.Press(Key::Char('x'));
  // Pauses end at once on the waiting key, which nothing ever polls.
  EXPECT_THROW(
      for (;;) {
        m.pc.Pause(1);
        m.pc.Show();
      },
      platform::StepBudgetExhausted);
  EXPECT_EQ(m.backend.KeysLeft(), 1u);
  // Each turn uses two steps, one for the pause and one for the show, so a budget of 500 allows
  // 250 pauses.
  EXPECT_EQ(m.backend.Pauses().size(), 250u);
}
