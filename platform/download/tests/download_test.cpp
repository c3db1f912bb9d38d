#include "platform/download/download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/test_files.h"

namespace kg::platform {
namespace {

namespace fs = std::filesystem;

// A download that fails (a local port nothing listens on: no network
// needed) leaves the file at its path as it was, and nothing beside it.
TEST(Download, AFailedTransferLeavesTheFileAsItWas) {
    const kg::test_files::TempFolder dir("kg-download");
    const fs::path file = dir / "setup-2.0.0.exe";
    std::ofstream(file, std::ios::binary) << "the last good download";
    DownloadRequest request;
    request.url = "http://127.0.0.1:1/setup-2.0.0.exe";
    request.path = file.string();
    request.max_seconds = 5;
    auto got = machine_downloader().download(request);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().code, "download_failed");
    EXPECT_EQ(test_files::slurp(file), "the last good download");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kg::platform
