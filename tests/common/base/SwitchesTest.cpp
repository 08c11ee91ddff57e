/*
 * These tests set system properties, call the read functions and check the resulting switches. A
 * property change has no effect on the global flags until the matching read function runs again.
 * Flags and properties outlive a test, so the tests clear the properties, and those that changed
 * global flags read them once more at the end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "common/base/Switches.h"
#include "platform/TestSeams.h"

namespace {

namespace seams = eis::platform::testing;

struct SwitchCase {
    const char* value;  // nullptr: property unset
    bool on;
};

// Clears the property after each case, because the unset case sets nothing and would otherwise see
// an earlier value.
class SwitchRule : public ::testing::TestWithParam<SwitchCase> {
  protected:
    void TearDown() override { seams::ClearAllProperties(); }
};

TEST_P(SwitchRule, OnlyALeadingOneTurnsASwitchOn) {
    const char* name = "vendor.eisNovar.test_switch";
    if (GetParam().value != nullptr) {
        seams::SetProperty(name, GetParam().value);
    }
    EXPECT_EQ(ReadSwitchProperty(name), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Values, SwitchRule,
                         ::testing::Values(SwitchCase{nullptr, false}, SwitchCase{"", false},
                                           SwitchCase{"0", false}, SwitchCase{"true", false},
                                           SwitchCase{" 1", false}, SwitchCase{"1", true},
                                           SwitchCase{"10", true}, SwitchCase{"1abc", true}),
                         [](const auto& info) {
                             const char* v = info.param.value;
                             // Test names allow only letters, digits and underscores and must be
                             // unique. The prefix keeps the empty value valid as "v", and " 1"
                             // becomes "v_1", distinct from "v1" for "1".
                             if (v == nullptr)
                                 return std::string("unset");
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             for (const char* c = v; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return "v" + name;
                         });

TEST(ApiSwitches, AreReadFromTheirThreeProperties) {
    seams::SetProperty(kWorkflowSwitchProperty, "1");
    seams::SetProperty(kPmuSwitchProperty, "0");
    seams::SetProperty(kTraceSwitchProperty, "1");
    ReadApiSwitches();
    EXPECT_TRUE(g_apiSwitch.workflowOpen);
    EXPECT_FALSE(g_apiSwitch.pmuOpen);
    EXPECT_TRUE(g_apiSwitch.traceOpen);
    seams::ClearAllProperties();
    ReadApiSwitches();
    EXPECT_FALSE(g_apiSwitch.workflowOpen || g_apiSwitch.pmuOpen || g_apiSwitch.traceOpen);
}

TEST(DebugSwitches, EachMemberFollowsItsOwnProperty) {
    struct Member {
        const char* property;
        // A reference, not a copy, so each check sees the value stored by the latest read.
        const RelaxedFlag& flag;
    };
    const Member members[] = {
        {kEisHandleLogProperty, g_switch.log.eisHandle},
        {kDataCheckLogProperty, g_switch.log.dataCheck},
        {kFrameInfoLogProperty, g_switch.log.frameInfo},
        {kEisDisableProperty, g_switch.eisDisable},
        {kGridDetachDisableProperty, g_switch.gridDetachDisable},
        {kDumpAlgoProperty, g_switch.dump.dumpAlgo},
        {kDumpDataProperty, g_switch.dump.dumpData},
    };
    for (const Member& only : members) {
        seams::ClearAllProperties();
        seams::SetProperty(only.property, "1");
        ReadDebugSwitches();
        for (const Member& m : members) {
            // Both loops walk the same array, so equal addresses mean the same switch. With 7
            // switches this makes 49 checks, and two members wired to one property would show up.
            EXPECT_EQ(m.flag.load(), &m == &only) << only.property << " set, " << m.property;
        }
    }
    seams::ClearAllProperties();
    ReadDebugSwitches();
}

}  // namespace
