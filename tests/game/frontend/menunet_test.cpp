// The main menu's connection pages over the real TCP/IP provider: the
// provider line, creating or connecting, the sessions a host on this
// machine's loopback offers at the NETADDRESS setting, and joining one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/registry.h"
#include "frontend/mainmenu.h"
#include "frontend/menunet.h"
#include "net/netsession.h"
#include "platform/keys.h"
#include "platform/session_enet.h"
#include "platform/testing.h"
#include "screen/netlink.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "support/frontend_fixture.h"

namespace {

// Walks a real CMainMenuScreen from its first page to the network pages by pressing keys on the
// fake clock, with provider sessions on loopback as the other side. OpenCreateOrConnect writes the
// address setting, builds the menu and stops at the create-or-connect page, and a test then picks
// lines from there with ChooseLine. What a choice did is read from the menu's page, labels and
// line numbers, and from gNetSession and the host flag. Those last two are globals that outlive
// the menu, so TearDown puts them back before the next test.
class MenuNetTest : public testsupport::FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    // These are globals, not menu members, so they get known values before a menu is built.
    gMenuMouseMoved = 1;
    gMenuKeyWait = 0;
  }
  void TearDown() override {
    // The menu goes first, while the session object it was using still exists; only then is the
    // connection closed and the session object released.
    menu.reset();
    NetClose();
    gNetSession.SetDirectPlay(nullptr);
    NetNewSession();
    menunet::SetHost(0);
    FrontEndTest::TearDown();
  }
  // One frame of 50 ms. The result is Tick's own: 0 while the menu goes on, nonzero once it ends.
  static int Step(CMainMenuScreen& m) {
    plat::AdvanceFakeClock(50);
    ReleaseReadTaps();
    return m.Tick();
  }
  // Chooses the line (moving there with the arrows), steps through the
  // flash and builds the page it leads to.
  static int ChooseLine(CMainMenuScreen& m, int line) {
    // Eight presses at most, so a line that cannot be reached ends in the failed check below and
    // not in an endless loop.
    for (int i = 0; i < 8 && m.m_line != line; ++i) {
      Press(plat::VK_DOWN);
      Step(m);
    }
    EXPECT_EQ(m.m_line, line);
    Press(plat::VK_RETURN);
    int r = Step(m);
    // Twenty steps allow the flash one second of fake time.
    for (int i = 0; i < 20 && r == 0 && m.m_flashing; ++i) r = Step(m);
    // A page change is only noted in m_nextPage when the flash ends; one more step builds the
    // page. A choice that ends the menu has no page to build, so its result is returned as it is.
    if (r == 0 && m.m_nextPage != 0) Step(m);
    return r;
  }
  // The menu at the create-or-connect page, its session object looking for
  // a host at address.
  void OpenCreateOrConnect(const std::string& address) {
    // The length counts the terminating zero. The setting has to be in place before the provider
    // line is chosen, as that is where the session object comes from.
    RegWriteString(HKEY_LOCAL_MACHINE, kConfigKey, "NETADDRESS", address.c_str(), static_cast<int>(address.size() + 1));
    menu = std::make_unique<CMainMenuScreen>();
    Step(*menu);
    ChooseLine(*menu, 1);
    ChooseLine(*menu, 2);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(menu->m_page, kMenuPageConnections);
    ASSERT_STREQ(menu->m_lines[0].label, "TCP/IP");
    EXPECT_EQ(menu->m_line, 0);
    ChooseLine(*menu, 0);
    ASSERT_EQ(menu->m_page, kMenuPageCreateOrConnect);
    EXPECT_EQ(gPlayMode, kPlayNetwork);
    ASSERT_NE(gNetSession.DirectPlay(), nullptr);
  }

  // Declared before the menu, so it is destroyed after it, and it also spans SetUp and TearDown.
  testsupport::ScopedSettingsFile settings;
  std::unique_ptr<CMainMenuScreen> menu;
};

TEST_F(MenuNetTest, CreateMakesThisMachineTheHost) {
  OpenCreateOrConnect("127.0.0.1:0");
  // The 1 comes from the menu itself ending, with no further page; m_choice then tells the caller
  // what was picked.
  EXPECT_EQ(ChooseLine(*menu, 1), 1);
  EXPECT_EQ(menunet::IsHost(), 1);
  EXPECT_EQ(menu->m_choice, 0);
}

TEST_F(MenuNetTest, TheWayBackFromCreateOrConnectReleasesTheSessionObject) {
  OpenCreateOrConnect("127.0.0.1:0");
  ChooseLine(*menu, 3);
  EXPECT_EQ(menu->m_page, kMenuPageConnections);
  EXPECT_EQ(gNetSession.DirectPlay(), nullptr);
}

TEST_F(MenuNetTest, ConnectListsTheHostsSessionInCapitalsAndJoinsIt) {
  // The host is a separate session in the same process and shares nothing with gNetSession, so the
  // menu has to find it over the network.
  plat::CEnetSession host;
  host.SetAddress("127.0.0.1:0");
  ASSERT_EQ(host.CreateSession(CNetSession::kApplication, "Dial in", 4), plat::DP_OK);
  plat::DPID hostPlayer = 0;
  ASSERT_EQ(host.CreatePlayer("HOST", &hostPlayer), plat::DP_OK);

  // The host asked for port 0 and was given a free one, so the real port can be read only after
  // CreateSession.
  OpenCreateOrConnect("127.0.0.1:" + std::to_string(host.LocalPort()));
  ChooseLine(*menu, 2);
  ASSERT_EQ(menu->m_page, kMenuPageSessions);
  EXPECT_EQ(menunet::IsHost(), 0);
  EXPECT_STREQ(menu->m_lines[0].label, "AVAILABLE SESSION :");
  EXPECT_STREQ(menu->m_lines[1].label, "DIAL IN");
  EXPECT_EQ(menu->m_dialSession, 1);
  EXPECT_STREQ(menu->m_lines[2].label, "PREVIOUS MENU");
  // m_lineCount is the index of the last line, not the number of lines: heading 0, session 1 and
  // way back 2 give 2. The cursor starts at 1 because the heading cannot be chosen.
  EXPECT_EQ(menu->m_lineCount, 2);
  EXPECT_EQ(menu->m_line, 1);
  EXPECT_EQ(ChooseLine(*menu, 1), 1);
  ASSERT_NE(gNetSession.DirectPlay(), nullptr);
  EXPECT_TRUE(gNetSession.DirectPlay()->IsInSession());
}

TEST_F(MenuNetTest, WithoutAHostThePageOffersOnlyTheWayBack) {
  // A port on which nothing answers.
  plat::CEnetSession silent;
  // Opening a session and closing it again yields a port number that was free a moment ago, with
  // no fixed number that another program might hold.
  silent.SetAddress("127.0.0.1:0");
  ASSERT_EQ(silent.CreateSession(CNetSession::kApplication, "GONE", 4), plat::DP_OK);
  const std::string address = "127.0.0.1:" + std::to_string(silent.LocalPort());
  silent.Close();

  OpenCreateOrConnect(address);
  ChooseLine(*menu, 2);
  ASSERT_EQ(menu->m_page, kMenuPageSessions);
  EXPECT_STREQ(menu->m_lines[1].label, "PREVIOUS MENU");
  EXPECT_EQ(menu->m_lineCount, 1);
  EXPECT_EQ(menu->m_line, 1);
  EXPECT_EQ(ChooseLine(*menu, 1), 0);
  EXPECT_EQ(menu->m_page, kMenuPageCreateOrConnect);
}

TEST(MenuNet, TwoPlayersAtOneMachineSeatTheSecondReaderInSeatTwo) {
  NetNewSession();
  // Both session objects must agree on two players, and each reader index then maps to the seat of
  // the same number.
  menunet::SetTwoLocalPlayers();
  EXPECT_EQ(gNetSession.m_playerCount, 2);
  EXPECT_EQ(gNetSession2.m_playerCount, 2);
  EXPECT_EQ(NetOwnSlot(1), 1);
  EXPECT_EQ(NetOwnSlot(0), 0);
}

// Code 0 gives an empty text and an unlisted code a fixed one, so in both cases there is a string
// to show.
TEST(MenuNet, ErrorTextsAreTheSessionsTexts) {
  EXPECT_STREQ(menunet::ErrorText(0), "");
  EXPECT_STREQ(menunet::ErrorText(static_cast<int>(plat::DPERR_UNAVAILABLE)),
               "The requested service provider or session is not available.");
  EXPECT_STREQ(menunet::ErrorText(12345), "UNKNOWN ERROR");
}

}  // namespace
