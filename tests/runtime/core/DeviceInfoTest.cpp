/*
 * Checks that version numbers are picked out of os-release and kernel release texts, with an empty
 * string where none is usable, and that the running Linux system describes itself.
 */
#include <gtest/gtest.h>

#include <regex>

#include "runtime/app/DeviceInfo.h"

namespace runtime_test {
namespace {

TEST(DeviceInfoTest, VersionNumbersFromTheSystemsTexts) {
    struct Case {
        const char* text;
        const char* version;
    };
    // The value has to be numeric as a whole: quotes of either kind are dropped, but 3.19.1_alpha
    // gives nothing rather than 3.19.1.
    const std::vector<Case> osReleases{{"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n", "12"},
                                       {"ID=ubuntu\nVERSION_ID='22.04'\n", "22.04"},
                                       {"VERSION_ID=39\n", "39"},
                                       {"ID=arch\nBUILD_ID=rolling\n", ""},
                                       {"VERSION_ID=\"rolling\"\n", ""},
                                       {"VERSION_ID=\"3.19.1_alpha\"\n", ""}};
    for (const Case& test : osReleases) EXPECT_EQ(runtime::DeviceInfo::OsReleaseVersion(test.text), test.version) << test.text;
    // Here a leading number is enough and at most three parts are kept, so 5.15.0.1.2 becomes
    // 5.15.0.
    const std::vector<Case> releases{{"6.1.0-18-amd64", "6.1.0"}, {"5.15.0.1.2", "5.15.0"}, {"13", "13"},
                                     {"8.1.0", "8.1.0"},          {"UpsideDownCake", ""}};
    for (const Case& test : releases) EXPECT_EQ(runtime::DeviceInfo::KernelVersion(test.text), test.version) << test.text;
}

TEST(DeviceInfoTest, ThisSystemDescribesItself) {
    const runtime::DeviceInfo& device = runtime::DeviceInfo::Current();
    EXPECT_EQ(device.osName, "linux");
    // One to three dotted numbers; an empty version fails.
    EXPECT_TRUE(std::regex_match(device.osVersion, std::regex("^[0-9]+(\\.[0-9]+){0,2}$"))) << device.osVersion;
    EXPECT_FALSE(device.kernel.empty());
    EXPECT_FALSE(device.model.empty());
    EXPECT_FALSE(device.manufacturer.empty());
    EXPECT_EQ(device.build, "1.0");
    // Desktop systems give no advertising id.
    EXPECT_TRUE(runtime::DeviceInfo::Advertising().limited);
    EXPECT_EQ(runtime::DeviceInfo::Advertising().id, "");
}

}  // namespace
}  // namespace runtime_test
