#include "main/main_program.h"

#include <array>

#include "common/display_viewer.h"
#include "common/launch.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/fix_credit_menu.h"
#include "main/main_menu.h"

namespace clarmain {
namespace {

using platform::Pc;

constexpr std::array<std::string_view, 9> kWelcomeLines{{
    "Welcome  to Kestron Software's CLARIVON!  The",
    "easy-to-follow instructions will guide you step-by-step  through",
    "the  Credit Repair Process, explaining your rights under the law",
    "and offering you little known tips and loop-holes you can use to",
    "repair your Credit Report and begin the rebuilding process.   It",
    "is highly recommended that before you begin the process you read",
    "the  entire  YOUR  CREDIT  AND HOW TO FIX IT section.  This will",
    "give you a great deal  of  insight  into  the  Credit  Reporting",
    "Business and the proper use of this program.",
}};

}  // namespace

void ShowWelcomeScreen(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  screen.SetWindow(1, 3);
  common::SetColour(pc, common::kPanelColour);
  screen.Clear();
  screen.PrintAt(1, 1, "          KESTRON SOFTWARE'S CLARIVON * WELCOME!");
  screen.PrintAt(2, 1, std::string(80, ' '));
  screen.Locate(2, 1);
  common::PrintLegend(pc, "Press <ANY KEY> to Begin", common::CentredColumn(24), common::kLegendPalette);
  screen.SetWindow(3, 24);
  common::SetColour(pc, common::kNormalColour);
  screen.Clear();

  common::SetColour(pc, common::kFieldColour);
  common::DrawSingleRuleBox(pc, 4, 23, 4, 70);
  int row = 5;
  for (std::string_view line : kWelcomeLines) screen.PrintAt(row++, 9, line);
  pc.WaitKey();
}

void ShowExitScreen(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  screen.LocateRow(15);
  screen.SetForeground(15);
  screen.Print("");
  screen.SetForeground(15);
  screen.Print("     THANK YOU FOR USING KESTRON SOFTWARE'S ", false);
  screen.SetForeground(0);
  screen.Print("*", false);
  screen.SetForeground(5);
  screen.Print(" CLARIVON ", false);
  screen.SetForeground(0);
  screen.Print("*");
  screen.Print("");
  pc.Pause(4);
}

void RunMainProgram(Pc& pc, std::string_view command_tail) {
  if (!common::PassLaunchGate(pc, command_tail)) return;
  // These last only while a viewer or a delete runs: at the start, what is
  // there was left by a run that was killed.
  for (std::string_view scratch : {common::kDisplayFile, common::kAgencyWorkFile, common::kBankWorkFile})
    pc.disk.Delete(scratch);
  ResetMainMenuPosition();
  ResetFixMenuPosition();
  ShowWelcomeScreen(pc);
  for (;;) {
    common::DrawScreenHeader(pc, common::Variant::kMain);
    const MainMenuItem* chosen = RunMainMenu(pc);
    common::SetColour(pc, common::kNormalColour);
    if (chosen == nullptr) break;
    chosen->run(pc);
  }
  pc.screen.Clear();
  ShowExitScreen(pc);
  pc.RunCommand(kExitCleanupCommand);
  for (int i = 0; i < 3; ++i) pc.screen.Print("");
  pc.screen.SetColour(15, 0);
}

}  // namespace clarmain
