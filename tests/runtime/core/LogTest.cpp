/*
 * Checks that a sink which itself logs is not called again for that inner line, so one print gives
 * one entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Log.h"

using namespace rt;

TEST(Log, SinkThatLogsDoesNotRecurse) {
    std::vector<std::string> seen;
    Log::setQuiet(true);
    Log::setSink([&](const std::string& l) {
        seen.push_back(l);
        Log::print("echo " + l);
    });
    Log::print("one");
    // Cleared before seen goes out of scope, since the sink refers to it.
    Log::setSink({});
    Log::setQuiet(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"one"}));
}
