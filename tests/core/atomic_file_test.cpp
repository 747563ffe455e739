/*
 * Tests TAtomicFile and WriteFileAtomically. Writes go to a temporary file beside the target, seen
 * here as a second file in the folder, and the target changes only on Commit. Dropping the object
 * without Commit, or a failed write, leaves the old content and no temporary behind, the file's
 * mode is kept, and bad paths throw EHtException. Each test starts from a fresh folder holding one
 * known page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "core/atomic_file.h"
#include "core/exception.h"
#include "file_size_limit.h"

using namespace qb;

namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes that run at the same time apart.
        FFolder = fs::path(::testing::TempDir()) / ("qb_atomic_" + std::to_string(::getpid()));
        fs::remove_all(FFolder);
        fs::create_directories(FFolder);
        FTarget = (FFolder / "page.html").string();
        std::ofstream(FTarget) << "the good page";
    }
    void TearDown() override { fs::remove_all(FFolder); }

    std::string Content() const
    {
        std::ifstream in(FTarget, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t FilesInFolder() const { return size_t(std::distance(fs::directory_iterator(FFolder), {})); }

    fs::path FFolder;
    std::string FTarget;
};

TEST_F(AtomicFile, ReplacesOnlyWhenComplete)
{
    {
        TAtomicFile file(FTarget);
        file.Write("new ");
        file.Write("page");
        EXPECT_EQ(Content(), "the good page") << "nothing visible before the commit";
        // The target and the temporary beside it.
        EXPECT_EQ(FilesInFolder(), 2u);
        file.Commit();
    }
    EXPECT_EQ(Content(), "new page");
    EXPECT_EQ(FilesInFolder(), 1u);
    {
        TAtomicFile abandoned(FTarget);
        abandoned.Write("half");
    }
    EXPECT_EQ(Content(), "new page") << "an abandoned write leaves the file";
    EXPECT_EQ(FilesInFolder(), 1u) << "and no temporary";
}

TEST_F(AtomicFile, FullDiskKeepsTheOldFile)
{
    std::string big(100000, 'x');
    bool failed = false;
    {
        // The 100000-byte write is larger than the 4096 bytes this scope allows, so the write must
        // fail partway.
        test::TFileSizeLimit full(4096);
        ASSERT_TRUE(full.Active());
        try {
            WriteFileAtomically(FTarget, big);
        } catch (const EHtException& e) {
            failed = true;
            // The message names the target path in double quotes.
            EXPECT_NE(std::string(e.what()).find("Cannot write \"" + FTarget + "\""), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(Content(), "the good page");
    // The failed write leaves no temporary behind.
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFile, KeepsTheModeAndReportsBadFolders)
{
    // 0640 is set by hand so that the check shows the mode is carried over to the new file.
    ASSERT_EQ(::chmod(FTarget.c_str(), 0640), 0);
    WriteFileAtomically(FTarget, "x");
    struct stat st;
    ASSERT_EQ(::stat(FTarget.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_THROW(WriteFileAtomically((FFolder / "missing" / "x.html").string(), "x"), EHtException);
    // A trailing slash names a folder, not a file.
    EXPECT_THROW(WriteFileAtomically(FFolder.string() + "/", "x"), EHtException);
}

} // namespace
