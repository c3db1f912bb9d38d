/*
 * Runs one ListedSignerCheck against a temporary folder whose list is first absent, then valid,
 * then endless. The steps build on each other, since the same check object and program file serve
 * throughout.
 */
#include "platform/signer/signer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/test_files.h"

namespace kg::platform {
namespace {

namespace fs = std::filesystem;

TEST(ListedSignerCheck, AnswersListedFilesAndTreatsOthersAsUnsigned) {
    const kg::test_files::TempFolder folder("kg-signer-test");
    ListedSignerCheck check(folder.string());
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // read_signer opens it.
    std::ofstream(folder / "setup.exe") << "abc";
    const std::string path = (folder / "setup.exe").string();
    // The program file is readable here, but there is no list yet.
    EXPECT_EQ(check.read_signer(path, true).failure, TRUST_E_NOSIGNATURE);
    // SHA-256 of "abc".
    std::ofstream(folder / "authenticode.json")
        << R"({"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad": "Korvagraph B.V.", "x": ""})";
    const SignerAnswer answer = check.read_signer(path, true);
    EXPECT_FALSE(answer.failure);
    EXPECT_EQ(answer.name, "Korvagraph B.V.");
    EXPECT_EQ(check.read_signer((folder / "missing").string(), true).failure, TRUST_E_NOSIGNATURE);
    // A list without end is read no further than a list's bound.
    fs::remove(folder / "authenticode.json");
    fs::create_symlink("/dev/zero", folder / "authenticode.json");
    EXPECT_EQ(check.read_signer(path, true).failure, TRUST_E_NOSIGNATURE);
}

}  // namespace
}  // namespace kg::platform
