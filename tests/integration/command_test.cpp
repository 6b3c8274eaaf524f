// Tests of the log-in, commands, password set and connection check against quirn-sim: the
// requests on the wire, the fall-back to the status-page account, and the results.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/text/base64.h"
#include "common/net/http_exchange.h"
#include "common/net/http_request.h"
#include "common/library_testing.h"
#include "common/net/router_commands.h"
#include "tests/support/library_on_simulator.h"

namespace lumora {
namespace {

using quirn::sim::Connection;
using quirn::sim::Fault;
using quirn::sim::FaultPlan;
using testing_support::LibraryOnSimulatorTest;
using Clock = std::chrono::steady_clock;

constexpr char kAdminPassword[] = "quirn-admin";  // the simulator's default
constexpr char kAdminAuthorization[] = "Authorization: Basic YWRtaW46cXVpcm4tYWRtaW4=\r\n";
constexpr char kStatusAuthorization[] = "Authorization: Basic dGFybi1hY2Nlc3M6dGFybi1hY2Nlc3M=\r\n";

std::string CommandPost(const std::string& path, const char* authorization,
                        const std::string& token) {
    const std::string body = "DISABLED_CHECKBOX=&CHECK_ACTION_MODE=1&SESSION_ID=" + token;
    return "POST " + path + " HTTP/1.1\r\nHOST: quirn.home.arpa\r\nConnection: keep-alive\r\n" +
           authorization + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body + "\r\n\r\n";
}

class CommandTest : public LibraryOnSimulatorTest {
  public:
    RouterResult Poll() {
        RouterStatus status = FreshRouterStatus();
        return GetRouterInfo(kStatusPage, nullptr, kStatusPageUser, kStatusPagePassword, status);
    }
    RouterResult Run(int command, const char* admin_password = kAdminPassword) {
        return RunRouterCommand(admin_password, kStatusPageUser, command);
    }
    bool AnyPost() const {
        for (const std::string& request : Requests()) {
            if (request.rfind("POST ", 0) == 0) {
                return true;
            }
        }
        return false;
    }
    void SetUp() override {
        LibraryOnSimulatorTest::SetUp();
        log_ = std::make_unique<testing_support::DiagnosticLog>();
    }
    void TearDown() override {
        log_.reset();
        LibraryOnSimulatorTest::TearDown();
    }
    // The diagnostics of every exchange, kept off the test output.
    std::unique_ptr<testing_support::DiagnosticLog> log_;
};

TEST_F(CommandTest, RebootLogsInAsAdministratorAndPostsWithThatPagesToken) {
    ASSERT_EQ(Run(kReboot), kSuccess);
    const std::string token = library_testing::SessionToken();
    ASSERT_EQ(token.size(), 32u);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[0], std::string("GET /index.cgi/info_btn HTTP/1.0\r\n"
                                         "Connection: Keep-Alive\r\n") +
                                 kAdminAuthorization + "\r\n");
    EXPECT_EQ(Requests()[1], CommandPost("/index.cgi/info_btn_reboot", kAdminAuthorization, token));
    EXPECT_FALSE(sim().reachable());  // the router went down to reboot
}

TEST_F(CommandTest, WithoutAdministratorPagesPostsAsStatusAccountWithLastPollsToken) {
    ASSERT_EQ(Poll(), kSuccess);
    const std::string poll_token = library_testing::SessionToken();
    sim().SetFault(Fault::kNoAdminPages);

    ASSERT_EQ(Run(kSwitchToWlan), kSuccess);
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[1].rfind("GET /index.cgi/info_btn HTTP/1.0\r\n", 0), 0u);
    EXPECT_EQ(Requests()[2], CommandPost("/mobile/mobile.cgi/info_remote_main_wlan",
                                         kStatusAuthorization, poll_token));
    EXPECT_EQ(sim().state().connection, Connection::kWirelessLan);
    EXPECT_EQ(std::string(library_testing::SessionToken()), poll_token);
    EXPECT_EQ(library_testing::TokenTaken(), 1);
}

TEST_F(CommandTest, FallBackWithoutATakenTokenPostsAnEmptyOne) {
    sim().SetFault(Fault::kNoAdminPages);
    EXPECT_EQ(Run(kSwitchToLte3g), kUnexpectedResponse);  // the router wants a live token
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1],
              CommandPost("/mobile/mobile.cgi/info_remote_main_lte3g", kStatusAuthorization, ""));
}

TEST_F(CommandTest, FailedAdministratorLogInPostsNothing) {
    struct Case {
        const char* name;
        std::function<void(CommandTest&)> setup;
        const char* password;
        RouterResult result;
    };
    const Case cases[] = {
        {"wrong password", [](CommandTest&) {}, "not-the-password", kAuthRefused},
        {"initial-password page",
         [](CommandTest& t) {
             t.sim().UpdateState(
                 [](quirn::sim::RouterState& s) { s.initial_password_mode = true; });
         },
         kAdminPassword, kAuthRefused},
        {"page without token",
         [](CommandTest& t) {
             t.sim().SetFault(FaultPlan{Fault::kNoToken, "/index.cgi/info_btn"});
         },
         kAdminPassword, kPageNotUnderstood},
        {"refused connection", [](CommandTest& t) { t.StopSim(); }, kAdminPassword, kConnectFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSim(DefaultOptions());
        c.setup(*this);
        EXPECT_EQ(Run(kReboot, c.password), c.result);
        EXPECT_FALSE(AnyPost());
        EXPECT_EQ(library_testing::BusyCount(), 0);
    }
}

TEST_F(CommandTest, EachCommandJudgesItsReplyByKind) {
    struct Case {
        const char* name;
        int command;
        const char* path;
        Fault fault;
        RouterResult result;
        int max_ms;
    };
    const int timeout = testing_support::kTestSocketTimeoutMs;
    const Case cases[] = {
        // A rebooting router may go away without answering: that is success.
        {"dropped reboot", kReboot, "/index.cgi/info_btn_reboot", Fault::kRebootDropsConnection,
         kSuccess, timeout},
        {"silent reboot", kReboot, "/index.cgi/info_btn_reboot", Fault::kAcceptThenSilence,
         kSuccess, timeout + 1000},
        // A router going to sleep is never waited for.
        {"silent standby", kStandby, "/index.cgi/info_btn_standby", Fault::kAcceptThenSilence,
         kSuccess, timeout / 2},
        {"silent switch", kSwitchToLte3g, "/index.cgi/info_btn_lte3g", Fault::kAcceptThenSilence,
         kReceiveFailed, timeout + 1000},
        {"switch refused", kSwitchToLte3g, "/index.cgi/info_btn_lte3g", Fault::kUnauthorized,
         kAuthRefused, timeout},
        {"switch redirected", kSwitchToWlan, "/index.cgi/info_btn_wlan", Fault::kRedirect,
         kUnexpectedResponse, timeout},
        {"switch reply in two packets", kSwitchToWlan, "/index.cgi/info_btn_wlan",
         Fault::kSplitStatusLine, kSuccess, timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSim(DefaultOptions());
        sim().SetFault(FaultPlan{c.fault, c.path});
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(Run(c.command), c.result);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(c.max_ms));
        ASSERT_TRUE(sim().WaitForRequests(2, std::chrono::milliseconds(1000)));
        EXPECT_EQ(Requests()[1].rfind(std::string("POST ") + c.path + " ", 0), 0u);
    }
}

TEST_F(CommandTest, StandbyPutsTheRouterToSleep) {
    EXPECT_EQ(Run(kStandby), kSuccess);
    ASSERT_TRUE(sim().WaitForRequests(2, std::chrono::milliseconds(1000)));
    EXPECT_EQ(Requests()[1], CommandPost("/index.cgi/info_btn_standby", kAdminAuthorization,
                                         library_testing::SessionToken()));
}

TEST_F(CommandTest, DiagnosticsNeverShowPasswordsCredentialsOrTokens) {
    ASSERT_EQ(Poll(), kSuccess);
    ASSERT_EQ(Run(kSwitchToLte3g), kSuccess);
    EXPECT_EQ(Run(kReboot, "wrong-secret"), kAuthRefused);
    const std::string token = library_testing::SessionToken();
    const std::string seen = log_->Text();
    EXPECT_NE(seen.find("sendCommand: setsockopt( "), std::string::npos);
    for (const std::string& secret :
         {std::string(kAdminPassword), std::string("wrong-secret"), std::string("tarn-access"),
          std::string("YWRtaW46"), std::string("dGFybi1hY2Nlc3M6"), token}) {
        EXPECT_EQ(seen.find(secret), std::string::npos) << secret;
    }
}

class PasswordSetTest : public CommandTest {
  public:
    void SetUp() override {
        CommandTest::SetUp();
        sim().UpdateState([](quirn::sim::RouterState& s) { s.initial_password_mode = true; });
    }
    RouterResult Set(const char* password) {
        return SetAdminPassword(kStatusPagePassword, password, kStatusPageUser);
    }
};

TEST_F(PasswordSetTest, SetsThePasswordAndChecksTheStatusPage) {
    ASSERT_EQ(Set("new-Pass_1"), kSuccess);
    const std::string token = library_testing::SessionToken();  // the top page's
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[0], "GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");
    const std::string body =
        "INIT_PASSWD=new-Pass_1&INIT_RETRY_PASSWD=new-Pass_1"
        "&DISABLED_CHECKBOX=&CHECK_ACTION_MODE=1&SESSION_ID=" +
        token;
    EXPECT_EQ(Requests()[1],
              "POST /index.cgi/wizard_password_set HTTP/1.1\r\nHOST: quirn.home.arpa\r\n"
              "Connection: keep-alive\r\nContent-Length: " +
                  std::to_string(body.size()) +
                  "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + body);
    EXPECT_EQ(Requests()[2], std::string("GET /mobile/mobile.cgi/info_remote_main HTTP/1.0\r\n"
                                         "Connection: Keep-Alive\r\n") +
                                 kStatusAuthorization + "\r\n");
    EXPECT_EQ(sim().state().admin_password, "new-Pass_1");
    EXPECT_FALSE(sim().state().initial_password_mode);

    // The new password now logs in and commands go through.
    EXPECT_EQ(Run(kSwitchToWlan, "new-Pass_1"), kSuccess);
}

TEST_F(PasswordSetTest, FormCharactersInThePasswordArriveIntact) {
    const char* password = "p&INIT_RETRY_PASSWD=x+y %41";
    ASSERT_EQ(Set(password), kSuccess);
    EXPECT_EQ(sim().state().admin_password, password);
}

TEST_F(PasswordSetTest, RefusedTopPageDoesNotStopThePost) {
    sim().AddFault(FaultPlan{Fault::kUnauthorized, "/", 1});
    EXPECT_EQ(Set("new-Pass_1"), kUnexpectedResponse);  // posted, but without a live token
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].rfind("POST /index.cgi/wizard_password_set ", 0), 0u);
}

TEST_F(PasswordSetTest, FailuresAfterThePostAreReported) {
    // The router refuses (a password is already set): nothing is checked afterwards.
    sim().UpdateState([](quirn::sim::RouterState& s) { s.initial_password_mode = false; });
    EXPECT_EQ(Set("new-Pass_1"), kUnexpectedResponse);
    EXPECT_EQ(Requests().size(), 2u);

    // The password was taken but the status page that follows does not validate.
    StartSim(DefaultOptions());
    sim().UpdateState([](quirn::sim::RouterState& s) {
        s.initial_password_mode = true;
        s.battery_percent = 101;
    });
    EXPECT_EQ(Set("new-Pass_1"), kPageNotUnderstood);
    EXPECT_EQ(lumora::LastLibraryError(), 38);
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(CommandTest, ConnectionCheckAsksTheMakersHost) {
    // Only the maker's host leads to the simulator; the router's name leads nowhere.
    testing_hook::Redirection redirection;
    redirection.router_host = testing_support::UnresolvableHost();
    redirection.maker_host = "127.0.0.1";
    redirection.port = sim().port();
    redirection.connect_timeout_ms = testing_support::kTestConnectTimeoutMs;
    redirection.socket_timeout_ms = testing_support::kTestSocketTimeoutMs;
    testing_hook::Redirect(redirection);

    EXPECT_EQ(CheckConnection(), kSuccess);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0],
              "GET /function/wimax/index.html HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");

    sim().SetFault(Fault::kUnauthorized);
    EXPECT_EQ(CheckConnection(), kAuthRefused);
    sim().SetFault(Fault::kRedirect);
    EXPECT_EQ(CheckConnection(), kUnexpectedResponse);

    redirection.maker_host = testing_support::UnresolvableHost();
    testing_hook::Redirect(redirection);
    EXPECT_EQ(CheckConnection(), kConnectFailed);
    StopSim();
    redirection.maker_host = "127.0.0.1";
    testing_hook::Redirect(redirection);
    EXPECT_EQ(CheckConnection(), kConnectFailed);
}

}  // namespace
}  // namespace lumora
