// Web addresses open in the desktop's browser through its opener; only http and https
// addresses are opened, and the opener gets the address as its one argument, with no
// shell in between to read it. No browser starts: the launcher seam, or a stand-in opener
// on the PATH that writes down what it was given.
#include "platform/ZQWebAddress.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "tests/engine/ScopedEnvironmentVariable.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/WaitUntil.h"

namespace {

struct AddressCase {
    const char* address;
    bool opened;
};

const AddressCase kCases[] = {
    {"https://example.org/page?a=1&b=2", true},
    {"http://example.org", true},
    {"HTTPS://EXAMPLE.ORG/Shop", true},
    {"https://", false},
    {"", false},
    {"example.org", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.org/file", false},
    {"mailto:someone@example.org", false},
    {"/usr/bin/xterm", false},
    {" https://example.org", false},
    {"--help", false},
};

class ZQWebAddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        zqSetLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        zqSetWebAddressLauncher(nullptr);
        zqSetLogSink(nullptr);
    }
    std::vector<std::string> log;
};

TEST_F(ZQWebAddressTest, OnlyHttpAndHttpsAddressesReachTheOpener) {
    std::vector<std::string> launched;
    zqSetWebAddressLauncher([&](const std::string& address) {
        launched.push_back(address);
        return true;
    });
    for (const AddressCase& row : kCases) {
        SCOPED_TRACE(row.address);
        launched.clear();
        log.clear();
        EXPECT_EQ(zqOpenWebAddress(row.address), row.opened);
        EXPECT_EQ(launched, row.opened ? std::vector<std::string>{row.address} : std::vector<std::string>{});
        // A refused address says so in the log.
        EXPECT_EQ(log.size(), row.opened ? 0u : 1u);
    }
}

TEST_F(ZQWebAddressTest, AnOpenerThatFailsReportsTheAddressNotOpened) {
    zqSetWebAddressLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(zqOpenWebAddress("https://example.org"));
}

// The desktop's opener is started directly: an address full of shell syntax arrives as one
// argument, and nothing in it is run.
TEST_F(ZQWebAddressTest, TheOpenerGetsTheAddressAsItsOneArgumentWithoutAShell) {
    zqtest::TempFolder folder;
    const std::string written = folder.file("arguments");
    const std::string opener = folder.file("xdg-open");
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "printf '%s\\n' \"$#\" \"$1\" > '" << written << ".part'\n"
                          << "mv '" << written << ".part' '" << written << "'\n";
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    const char* oldPath = ::getenv("PATH");
    const std::string path = folder.path() + ":" + (oldPath ? oldPath : "");

    const std::string marker = folder.file("ran");
    const std::string address = "https://example.org/a;touch " + marker + " $(touch " + marker + ") `touch " + marker + "`";
    bool opened = false;
    {
        const zqtest::ScopedEnvironmentVariable openerFirst("PATH", path.c_str());
        opened = zqOpenWebAddress(address);
    }
    ASSERT_TRUE(opened);

    // The stand-in writes its file whole once it has run; it runs on its own time.
    zqtest::waitUntil([&] { return std::ifstream(written).good(); }, std::chrono::milliseconds(20));
    std::ifstream in(written);
    const std::string arguments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(arguments, "1\n" + address + "\n");
    EXPECT_FALSE(std::ifstream(marker)) << "a part of the address was run";
}

}  // namespace
