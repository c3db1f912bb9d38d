// A test home folder: the test mode on and the home folder a fresh
// temporary one (put in place of what the environment says, which is never
// written: the add-in's threads may read it), a TestClock as the host clock,
// the log's lines, and a fresh per-thread session.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/test_files.h"
#include "platform/clock/clock.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/tests/session_fixture.h"

namespace kg::addin::testing {

class LogHome : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               kg::test_files::own_temp_name("kg-addin-test-" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        set_host_environment_for_tests(HostEnvironment{true, dir_, dir_});
        set_host_clock(&clock_);
        reset_thread_session();
    }
    void TearDown() override {
        set_host_clock(nullptr);
        reset_home_folder_for_tests();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path log_path() const { return dir_ / "logs" / "pptx-com-addin.log"; }
    // The log's lines without their time, pid and tid fields ("INFO text").
    std::vector<std::string> log_lines() const {
        std::vector<std::string> out;
        std::ifstream in(log_path());
        std::string line;
        while (std::getline(in, line)) {
            auto tid = line.find(" tid=");
            if (tid == std::string::npos) {
                out.push_back(line);
                continue;
            }
            out.push_back(line.substr(line.find(' ', tid + 1) + 1));
        }
        return out;
    }

    std::filesystem::path dir_;
    platform::TestClock clock_;
    static inline int counter_ = 0;
};

}  // namespace kg::addin::testing
