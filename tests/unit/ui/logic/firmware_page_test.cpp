// The firmware page's address and the default-browser decision over the registry.
#include "ui/logic/firmware_page.h"

#include <gtest/gtest.h>

#include "tests/support/main_window_fakes.h"

namespace quirn {
namespace {

using namespace testing_fakes;

TEST(DefaultBrowser, DecidedByVersionAndRegistry) {
    struct Case {
        int major;
        std::optional<std::wstring> http_command;
        std::optional<std::wstring> progid;
        bool is_ie;
    };
    const Case cases[] = {
        {4, L"iexplore.exe", L"IE.HTTP", false},
        {5, L"\"C:\\PROGRA~1\\INTERN~1\\IEXPLORE.EXE\" -nohome", std::nullopt, true},
        {5, L"\"C:\\Firefox\\firefox.exe\" -url \"%1\"", std::nullopt, false},
        {5, std::nullopt, L"ChromeHTML", true},  // unreadable: counts as IE
        {6, L"firefox", L"IE.HTTP", true},
        {10, std::nullopt, L"ChromeHTML", false},
        {10, std::nullopt, L"ie.http", false},  // case-sensitive
        {10, std::nullopt, L"AppXq0fevzme2pys62n3e0fbqa7peapykr8v", false},
        {10, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        FakeRegistry registry;
        registry.major = c.major;
        registry.http_command = c.http_command;
        registry.progid = c.progid;
        EXPECT_EQ(IsDefaultBrowserIE(registry), c.is_ie)
            << c.major << " " << (c.progid ? std::string(c.progid->begin(), c.progid->end()) : "-");
    }
}

TEST(DefaultBrowser, ReadsTheKeysOfItsVersion) {
    FakeRegistry registry;
    registry.major = 5;
    IsDefaultBrowserIE(registry);
    registry.major = 6;
    IsDefaultBrowserIE(registry);
    EXPECT_EQ(registry.reads,
              (std::vector<std::wstring>{
                  L"http\\shell\\open\\command|",
                  L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\"
                  L"UserChoice|Progid"}));
}

TEST(FirmwarePage, Addresses) {
    struct Case {
        const wchar_t* domain;
        const wchar_t* password;
        bool ie;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"", L"pw", false, L"http://admin:pw@quirn.home.arpa/index.cgi/fw_main"},
        {L"192.168.0.1", L"pw", true, L"http://192.168.0.1/index.cgi/fw_main"},
        {L"", L"pw", true, L"http://quirn.home.arpa/index.cgi/fw_main"},
        {L"192.168.0.1", L"", false, L"http://admin:@192.168.0.1/index.cgi/fw_main"},
        {L"router", L"a-b.c_d~9", false, L"http://admin:a-b.c_d~9@router/index.cgi/fw_main"},
        // No character of the password can move the host.
        {L"router", L"x@evil.example/#", false,
         L"http://admin:x%40evil.example%2F%23@router/index.cgi/fw_main"},
        {L"router", L"a:b c%", false, L"http://admin:a%3Ab%20c%25@router/index.cgi/fw_main"},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.connect_domain.value = c.domain;
        settings.connect_rt_pw.value = Stored(c.password);
        EXPECT_EQ(FirmwarePageAddress(settings, c.ie), c.expected);
    }
}

TEST(FirmwarePage, UserInformationIsPercentEncodedUtf8) {
    EXPECT_EQ(PercentEncodeUserInfo(L"パス"), L"%E3%83%91%E3%82%B9");
    EXPECT_EQ(PercentEncodeUserInfo(L"Az09-._~!$&'()*+,;="),
              L"Az09-._~%21%24%26%27%28%29%2A%2B%2C%3B%3D");
    EXPECT_EQ(PercentEncodeUserInfo(std::wstring(1, static_cast<wchar_t>(0xD800))), std::nullopt);
}

class FirmwarePageOpen : public LogicFixture {};

TEST_F(FirmwarePageOpen, OpensTheAddressForTheDefaultBrowser) {
    profile.At(L"router_info", L"connect_rt_pw") = Stored(L"pw");
    logic->LoadSettings(DesktopRect{});
    registry.progid = L"IE.HTTP";
    logic->OpenFirmwarePage();
    registry.progid = L"FirefoxURL";
    logic->OpenFirmwarePage();
    EXPECT_EQ(view.urls,
              (std::vector<std::wstring>{L"http://quirn.home.arpa/index.cgi/fw_main",
                                         L"http://admin:pw@quirn.home.arpa/index.cgi/fw_main"}));
}

}  // namespace
}  // namespace quirn
