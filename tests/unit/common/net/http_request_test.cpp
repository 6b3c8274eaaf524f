// Tests of the request builders: the exact bytes of every request, the credential limits, the
// form encoding of inserted values and the reading of status lines.
#include "common/net/http_request.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/net/http_exchange.h"
#include "common/library_testing.h"

namespace lumora {
namespace {

// Sets the session token state the POST builders read, and puts it back afterwards.
class RequestTest : public testing::Test {
  protected:
    void SetToken(const char* token, int taken) {
        library_testing::SetSessionToken(token);
        library_testing::SetTokenTaken(taken);
    }
    void TearDown() override { SetToken("", 0); }

    char request[kRequestBufferSize];
};

TEST_F(RequestTest, GetRequestsAreExactBytes) {
    struct Case {
        int page;
        const char* user;
        const char* password;
        const char* expected;
    };
    const Case cases[] = {
        {kStatusPage, "tarn-access", "tarn-access",
         "GET /mobile/mobile.cgi/info_remote_main HTTP/1.0\r\nConnection: Keep-Alive\r\n"
         "Authorization: Basic dGFybi1hY2Nlc3M6dGFybi1hY2Nlc3M=\r\n\r\n"},
        // An empty password still sends the user name and the colon.
        {kAdminButtonPage, "admin", "",
         "GET /index.cgi/info_btn HTTP/1.0\r\nConnection: Keep-Alive\r\n"
         "Authorization: Basic YWRtaW46\r\n\r\n"},
        {kCheckPage, "admin", "secret",
         "GET /function/wimax/index.html HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n"},
        {kTopPage, nullptr, nullptr, "GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_EQ(BuildGetRequest(c.page, request, c.user, c.password), 0);
        EXPECT_STREQ(request, c.expected);
    }
    EXPECT_EQ(BuildGetRequest(3, request, "admin", "x"), -1);
}

TEST_F(RequestTest, CommandRequestCarriesTokenOnlyWhileTaken) {
    SetToken("0123456789abcdef0123456789abcdef", 1);
    ASSERT_EQ(BuildCommandRequest("quirn-admin", request, kReboot, "admin"), 0);
    EXPECT_STREQ(request,
                 "POST /index.cgi/info_btn_reboot HTTP/1.1\r\n"
                 "HOST: quirn.home.arpa\r\n"
                 "Connection: keep-alive\r\n"
                 "Authorization: Basic YWRtaW46cXVpcm4tYWRtaW4=\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: 82\r\n"
                 "\r\n"
                 "DISABLED_CHECKBOX=&CHECK_ACTION_MODE=1&SESSION_ID="
                 "0123456789abcdef0123456789abcdef\r\n\r\n");

    library_testing::SetTokenTaken(0);
    ASSERT_EQ(BuildCommandRequest("tarn-access", request, kSwitchToWlan, "tarn-access"), 0);
    EXPECT_STREQ(request,
                 "POST /mobile/mobile.cgi/info_remote_main_wlan HTTP/1.1\r\n"
                 "HOST: quirn.home.arpa\r\n"
                 "Connection: keep-alive\r\n"
                 "Authorization: Basic dGFybi1hY2Nlc3M6dGFybi1hY2Nlc3M=\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: 50\r\n"
                 "\r\n"
                 "DISABLED_CHECKBOX=&CHECK_ACTION_MODE=1&SESSION_ID=\r\n\r\n");
}

TEST_F(RequestTest, CommandPathFollowsUserName) {
    const char* const admin[] = {"/index.cgi/info_btn_reboot", "/index.cgi/info_btn_standby",
                                 "/index.cgi/info_btn_lte3g", "/index.cgi/info_btn_wlan"};
    const char* const status[] = {
        "/mobile/mobile.cgi/info_remote_main_reboot", "/mobile/mobile.cgi/info_remote_main_standby",
        "/mobile/mobile.cgi/info_remote_main_lte3g", "/mobile/mobile.cgi/info_remote_main_wlan"};
    for (int command = 0; command < 4; ++command) {
        EXPECT_STREQ(CommandPath(command, "admin"), admin[command]);
        EXPECT_STREQ(CommandPath(command, "tarn-access"), status[command]);
        EXPECT_STREQ(CommandPath(command, "Admin"), status[command]);  // exactly "admin" only
    }
    EXPECT_EQ(CommandPath(4, "admin"), nullptr);
    EXPECT_EQ(BuildCommandRequest("x", request, -1, "admin"), -1);
}

TEST_F(RequestTest, PasswordRequestIsExactBytes) {
    SetToken("a1b2c3", 0);  // the password body carries the token whether taken or not
    ASSERT_EQ(BuildPasswordRequest(request, "newpass-1"), 0);
    const std::string body =
        "INIT_PASSWD=newpass-1&INIT_RETRY_PASSWD=newpass-1"
        "&DISABLED_CHECKBOX=&CHECK_ACTION_MODE=1&SESSION_ID=a1b2c3";
    EXPECT_EQ(std::string(request),
              "POST /index.cgi/wizard_password_set HTTP/1.1\r\n"
              "HOST: quirn.home.arpa\r\n"
              "Connection: keep-alive\r\n"
              "Content-Length: " +
                  std::to_string(body.size()) +
                  "\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\n"
                  "\r\n" +
                  body);
}

TEST_F(RequestTest, FormValuesArePercentEncoded) {
    struct Case {
        const char* value;
        const char* encoded;
    };
    const Case cases[] = {
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a&b=c+d%e f", "a%26b%3Dc%2Bd%25e%20f"},
        {"\xC3\xA9/?#", "%C3%A9%2F%3F%23"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(PercentEncodeFormValue(c.value, out, sizeof out),
                  static_cast<int>(std::strlen(c.encoded)));
        EXPECT_STREQ(out, c.encoded);
    }
    char small[4];
    EXPECT_EQ(PercentEncodeFormValue("&", small, sizeof small), 3);
    EXPECT_EQ(PercentEncodeFormValue("a&", small, sizeof small), -1);
}

TEST_F(RequestTest, SpecialCharactersCannotCorruptTheForms) {
    SetToken("t&k=1", 1);
    ASSERT_EQ(BuildPasswordRequest(request, "p&INIT_RETRY_PASSWD=x y"), 0);
    const char* body = std::strstr(request, "\r\n\r\n") + 4;
    EXPECT_STREQ(body,
                 "INIT_PASSWD=p%26INIT_RETRY_PASSWD%3Dx%20y"
                 "&INIT_RETRY_PASSWD=p%26INIT_RETRY_PASSWD%3Dx%20y"
                 "&DISABLED_CHECKBOX=&CHECK_ACTION_MODE=1&SESSION_ID=t%26k%3D1");
    EXPECT_NE(std::strstr(request, "Content-Length: 149\r\n"), nullptr);

    ASSERT_EQ(BuildCommandRequest("pw", request, kStandby, "admin"), 0);
    EXPECT_NE(std::strstr(request,
                          "Content-Length: 59\r\n\r\n"
                          "DISABLED_CHECKBOX=&CHECK_ACTION_MODE=1&SESSION_ID=t%26k%3D1\r\n"),
              nullptr);
}

TEST_F(RequestTest, LongestPasswordFitsEvenWhenFullyEncoded) {
    const std::string password(64, '&');
    ASSERT_EQ(BuildPasswordRequest(request, password.c_str()), 0);
    EXPECT_NE(std::strstr(request, "Content-Length: 466\r\n"), nullptr);
}

TEST_F(RequestTest, CredentialsBeyondTheirLimitsAreRefusedNotCut) {
    struct Case {
        std::string user;
        std::string password;
        bool accepted;
    };
    const Case cases[] = {
        {"admin", std::string(64, 'p'), true},   // the longest password: 96 characters
        {"admin", std::string(66, 'p'), true},   // 72 bytes: still 96
        {"admin", std::string(67, 'p'), false},  // 73 bytes: 100 characters
        {std::string(98, 'u'), "", false},       // fits the text, not its Base64 form
        {std::string(99, 'u'), "", false},       // no room for the colon
        {std::string(100, 'u'), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.size() + c.password.size());
        char base64[kCredentialsLimit + 1];
        EXPECT_EQ(BuildCredentials(c.user.c_str(), c.password.c_str(), base64) == 0, c.accepted);
        EXPECT_EQ(BuildGetRequest(kStatusPage, request, c.user.c_str(), c.password.c_str()) == 0,
                  c.accepted);
        EXPECT_EQ(BuildCommandRequest(c.password.c_str(), request, kReboot, c.user.c_str()) == 0,
                  c.accepted);
    }
}

TEST(StatusLine, CodeFollowsTheFirstBlankAfterHttp) {
    struct Case {
        const char* line;
        int code;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n", 200},
        {"HTTP/1.0 401 Unauthorized\r\n", 401},
        {"junk HTTP/1.1   302 Found\r\n", 302},
        {"HTTP/1.1\t404\r\n", 404},
        {"HTTP/1.1 OK 200\r\n", kNoStatusCode},
        {"HTTP/1.1\r\n", kNoStatusCode},
        {"HTTP", kNoStatusCode},
        {"<html><body>200</body>\r\n", kNoHttp},
        {"", kNoHttp},
        {"http/1.1 200 OK\r\n", kNoHttp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseStatusCode(c.line), c.code) << c.line;
    }
    // 2^32 + 200: a code that wrapped around would read as success.
    const int huge = ParseStatusCode("HTTP/1.1 4294967496 Big\r\n");
    EXPECT_NE(huge, 200);
    EXPECT_GT(huge, 999);
}

}  // namespace
}  // namespace lumora
