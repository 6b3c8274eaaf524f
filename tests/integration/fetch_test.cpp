// Tests of the status poll (GetRouterInfo over http_getinfo) against quirn-sim: the request on
// the wire, the diagnostic lines, and the result of every kind of answer the router may give.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <regex>
#include <string>

#include "common/net/http_exchange.h"
#include "common/net/http_request.h"
#include "common/library_testing.h"
#include "common/net/router_commands.h"
#include "tests/support/library_on_simulator.h"

namespace lumora {
namespace {

using quirn::sim::Fault;
using quirn::sim::RouterState;
using testing_support::LibraryOnSimulatorTest;
using Clock = std::chrono::steady_clock;

constexpr char kStatusRequest[] =
    "GET /mobile/mobile.cgi/info_remote_main HTTP/1.0\r\n"
    "Connection: Keep-Alive\r\n"
    "Authorization: Basic dGFybi1hY2Nlc3M6dGFybi1hY2Nlc3M=\r\n"
    "\r\n";

class FetchTest : public LibraryOnSimulatorTest {
  protected:
    RouterResult Poll(const char* host = nullptr) {
        return GetRouterInfo(kStatusPage, host, kStatusPageUser, kStatusPagePassword, status_);
    }
    RouterStatus status_ = FreshRouterStatus();
};

TEST_F(FetchTest, StatusPollSendsExactRequestAndFillsRecord) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(Poll(), kSuccess);
    const std::string diagnostics = testing::internal::GetCapturedStdout();

    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0], kStatusRequest);
    EXPECT_EQ(status_.battery_percent, 80);
    EXPECT_EQ(status_.connection_code, 3);
    EXPECT_STREQ(status_.firmware_version, "2.1.4");
    EXPECT_EQ(std::string(library_testing::SessionToken()), sim().LastToken());
    EXPECT_EQ(library_testing::BusyCount(), 0);

    // The diagnostics name the calls, never the credentials or the token.
    EXPECT_TRUE(std::regex_match(
        diagnostics,
        std::regex("http_getinfo: setsockopt\\( \\d+, SOL_SOCKET, SO_SNDTIMEO, 1000, 4 \\)\n"
                   "http_getinfo: setsockopt\\( \\d+, SOL_SOCKET, SO_RCVTIMEO, 1000, 4 \\)\n"
                   "Connect Error Code: WSAEWOULDBLOCK\n"
                   "connect2: connect error\\(or WSAEWOULDBLOCK\\)\n")))
        << diagnostics;
}

TEST_F(FetchTest, EveryKindOfAnswerGivesItsResult) {
    struct Case {
        const char* name;
        std::function<void(FetchTest&)> setup;
        RouterResult result;
        int last_error;  // -1: not checked
    };
    auto fault = [](Fault f) { return [f](FetchTest& t) { t.sim().SetFault(f); }; };
    auto state = [](std::function<void(RouterState&)> change) {
        return [change](FetchTest& t) { t.sim().UpdateState(change); };
    };
    const Case cases[] = {
        {"200", [](FetchTest&) {}, kSuccess, 0},
        {"401", fault(Fault::kUnauthorized), kAuthRefused, 19},
        {"401 with a body", fault(Fault::kUnauthorizedWithBody), kAuthRefused, 19},
        {"302", fault(Fault::kRedirect), kUnexpectedResponse, 20},
        {"no HTTP", fault(Fault::kBinaryGarbage), kUnexpectedResponse, 20},
        {"no token", fault(Fault::kNoToken), kPageNotUnderstood, 25},
        {"invalid page line", fault(Fault::kInvalidEucJp), kPageNotUnderstood, 13},
        {"battery out of range", state([](RouterState& s) { s.battery_percent = 101; }),
         kPageNotUnderstood, 24},
        {"initial-password page", state([](RouterState& s) { s.initial_password_mode = true; }),
         kAuthRefused, -1},
        {"closed before </body>", fault(Fault::kNoBodyEndClosed), kSuccess, 0},
        {"status line in two packets", fault(Fault::kSplitStatusLine), kSuccess, 0},
        {"reset in mid page", fault(Fault::kResetMidPage), kReceiveFailed, 12},
        {"refused connection", [](FetchTest& t) { t.StopSim(); }, kConnectFailed, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSim(DefaultOptions());
        c.setup(*this);
        std::memset(&status_, 0x5A, sizeof status_);
        const RouterStatus before = status_;

        testing::internal::CaptureStdout();
        EXPECT_EQ(Poll(), c.result);
        testing::internal::GetCapturedStdout();
        if (c.last_error >= 0) {
            EXPECT_EQ(lumora::LastLibraryError(), c.last_error);
        }
        if (c.result != kSuccess) {
            EXPECT_EQ(std::memcmp(&status_, &before, sizeof status_), 0) << "output touched";
        } else {
            EXPECT_EQ(status_.battery_percent, 80);
        }
        EXPECT_EQ(library_testing::BusyCount(), 0);
    }
}

TEST_F(FetchTest, OpenConnectionWithoutBodyEndEndsAtReceiveTimeOut) {
    sim().SetFault(Fault::kNoBodyEndOpen);
    testing::internal::CaptureStdout();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Poll(), kReceiveFailed);
    const auto elapsed = Clock::now() - start;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lumora::LastLibraryError(), 12);
    EXPECT_GE(elapsed, std::chrono::milliseconds(testing_support::kTestSocketTimeoutMs - 50));
    EXPECT_LT(elapsed, std::chrono::milliseconds(testing_support::kTestSocketTimeoutMs + 2000));
}

TEST_F(FetchTest, GivenHostIsConnectedAsGivenAndUnresolvableHostFails) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Poll("localhost"), kSuccess);  // resolved, on the redirected port
    EXPECT_EQ(Poll(testing_support::UnresolvableHost().c_str()), kConnectFailed);
    const std::string diagnostics = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lumora::LastLibraryError(), 16);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_NE(diagnostics.find("VOP_errno=16\n"), std::string::npos);
}

TEST_F(FetchTest, TokenOfAnEarlierPageSurvivesAPageWithout) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(Poll(), kSuccess);
    const std::string token = library_testing::SessionToken();
    sim().SetFault(Fault::kNoToken);
    EXPECT_EQ(Poll(), kPageNotUnderstood);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(library_testing::SessionToken()), token);
    EXPECT_EQ(library_testing::PageHadToken(), 0);
}

TEST_F(FetchTest, OverlongCredentialsAreRefusedBeforeConnecting) {
    const std::string password(80, 'p');
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetRouterInfo(kStatusPage, nullptr, kStatusPageUser, password.c_str(), status_),
              kLocalFailure);
    const std::string diagnostics = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Requests().size(), 0u);
    EXPECT_TRUE(std::regex_match(diagnostics,
                                 std::regex("http_getinfo: credentials too long or unknown page\n"
                                            "QuirnWiMAXTools \\.\\\\common\\\\lumora_common"
                                            "\\(\\d+\\) VOP_errno=39\n")))
        << diagnostics;
    EXPECT_EQ(diagnostics.find(password), std::string::npos);
}

}  // namespace
}  // namespace lumora
