/*
 * Starts the programs listed in kSubprograms with different command tails and checks that the
 * token alone lets them run. A refused start must match RefuseDirectStart in screen, tones and
 * pause and leave the folder empty.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/launch.h"
#include "subprograms/subprograms.h"
#include "support/test_support.h"

using platform::ToneRecord;
using testing_support::Machine;

namespace {

const std::vector<ToneRecord> kRefusalTones = {{564, 1}, {0, 1}, {654, 1}, {0, 1}, {589, 1}};

bool FolderIsEmpty(const Machine& m) { return std::filesystem::is_empty(m.folder.Path()); }

}  // namespace

// "KESTRONS" and "KESTRON KESTRON" begin with the token, so a prefix match would wrongly let them
// in.
TEST(LaunchGate, EveryProgramRefusesAnyOtherTailAsClarmainDoesTouchingNoFile) {
  Machine clarmain;
  clarmain.Run([&] { common::RefuseDirectStart(clarmain.pc); });
  for (const subprograms::Subprogram& program : subprograms::kSubprograms) {
    for (const char* tail : {"", "KESTRONS", "KESTRON KESTRON", "CLARGO"}) {
      SCOPED_TRACE(std::string(program.name) + " \"" + tail + "\"");
      Machine m;
      EXPECT_TRUE(m.Run([&] { program.entry(m.pc, tail); }));
      EXPECT_EQ(m.Screen(), clarmain.Screen());
      EXPECT_EQ(m.backend.Tones(), kRefusalTones);
      EXPECT_EQ(m.backend.Pauses(), std::vector<double>{3});
      EXPECT_TRUE(FolderIsEmpty(m));
    }
  }
}

// The key arrives after 1 second and cuts the 3-second pause short. The pause must not consume it:
// PollKey still returns 'x' afterwards.
TEST(LaunchGate, AKeyEndsTheRefusalPauseAndStaysForTheNextProgram) {
  Machine m;
  m.backend.Press(platform::Key::Char('x'), 1);
  EXPECT_TRUE(m.Run([&] { subprograms::RunSubprog3(m.pc, ""); }));
  EXPECT_NEAR(m.backend.Now(), 1, 1e-6);
  EXPECT_EQ(m.pc.PollKey(), platform::Key::Char('x'));
}

TEST(LaunchGate, TheTokenInAnyCaseRunsTheSection) {
  for (const subprograms::Subprogram& program : subprograms::kSubprograms) {
    for (const char* tail : {"kestron", "KeStRoN"}) {
      SCOPED_TRACE(std::string(program.name) + " " + tail);
      Machine m;
      // False means the program was still waiting for a key, so it got past the gate.
      EXPECT_FALSE(m.Run([&] { program.entry(m.pc, tail); }));  // waits in its section
      EXPECT_TRUE(m.backend.Tones().empty());
      EXPECT_EQ(m.Text(3, 5, 19), "KESTRON SOFTWARE'S ");
    }
  }
}
