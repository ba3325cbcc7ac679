// Known failures: a check's name tolerates any failure of it; NAME:TEXT only one whose every fault contains TEXT.
#include <gtest/gtest.h>

#include "hostapp/validate/Validator.h"

namespace {

CheckResult StateFailure(const std::vector<std::string>& faults) { return Failed("state", "", JoinFaults(faults)); }

TEST(Tolerance, ByName) {
    EXPECT_TRUE(Tolerated(StateFailure({"anything"}), {"state"}));
    EXPECT_FALSE(Tolerated(StateFailure({"anything"}), {"processing"}));
    EXPECT_FALSE(Tolerated(StateFailure({"anything"}), {}));
}

TEST(Tolerance, ByTextInEveryFault) {
    const std::vector<std::string> known = {"state:fresh instance"};
    EXPECT_TRUE(Tolerated(StateFailure({"load into a fresh instance: differs"}), known));
    EXPECT_TRUE(Tolerated(StateFailure({"fresh instance, result=0", "fresh instance, result=-1"}), known));
    // Another fault beside the known one is not tolerated.
    EXPECT_FALSE(Tolerated(StateFailure({"fresh instance, result=0", "crashed with signal 11"}), known));
    EXPECT_FALSE(Tolerated(StateFailure({"crashed with signal 11"}), known));
    EXPECT_FALSE(Tolerated(Failed("stat", "", "fresh instance"), known));
}

}  // namespace
