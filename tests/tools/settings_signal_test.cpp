// The game as a program, ended by a signal as a log-out, a terminal's Ctrl+C
// or a service manager ends it: it ends as QUIT does, so a key redefined a
// moment before (still on the key page, so not yet stored) is kept.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "platform/registry.h"
#include "support/autoplay.h"
#include "support/process.h"

namespace {

using namespace std::chrono_literals;
using testsupport::AutoplayData;
using testsupport::AutoplayDriver;

constexpr const char* kConfig = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";

// OPTIONS, CONFIGURE CONTROL, REDEFINE KEY1, UP, then Q; the page stays up.
constexpr const char* kRedefineUp =
    "after menu\n"
    "20 DOWN tap\n+10 DOWN tap\n+10 RETURN tap\n"
    "+80 DOWN tap\n+10 DOWN tap\n+10 RETURN tap\n"
    "+80 RETURN tap\n"
    "+80 RETURN tap\n"
    "+20 Q down\n+10 Q up\n"
    "+20 say redefined\n";

std::string Stored(const std::string& settings, const char* name) {
  plat::SetSettingsFile(settings);
  std::string text = "(none)";
  plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kConfig, name, &text);
  plat::SetSettingsFile("");
  return text;
}

class SignalledGameTest : public testsupport::AutoplayTest {};

TEST_F(SignalledGameTest, AKeyRedefinedJustBeforeAnEndSignalIsKept) {
  testsupport::TempDir dir;
  const std::string script = testsupport::WriteScript(dir, kRedefineUp);
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string settings = dir.File("settings" + std::to_string(sig) + ".ini");
    testsupport::Process game({AutoplayDriver().string(), "--data", AutoplayData().string(), "--script-only",
                               "--script", script, "--settings", settings, "--max-frames", "4000000000"});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForLine("redefined", 180s));
    EXPECT_EQ(Stored(settings, "KEY1U"), "(none)");
    ASSERT_TRUE(game.Signal(sig));
    EXPECT_EQ(game.Finish(60s), 0);
    ASSERT_FALSE(game.Lines().empty());
    EXPECT_EQ(game.Lines().back(), "done");
    EXPECT_EQ(Stored(settings, "KEY1U"), "81");
  }
}

}  // namespace
