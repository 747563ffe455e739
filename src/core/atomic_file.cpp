/*
 * Writes through a temporary that mkstemp creates beside the target and that is renamed over it on
 * Commit. Write, Finish and Commit run in that order, and FCommitted tells the destructor whether
 * the temporary must still be removed. Every failure goes through Fail, which removes the
 * temporary before raising.
 */
#include "core/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/exception.h"

namespace qb {

namespace {

// The mode a new file gets: what the target had, else the usual mode under the umask.
mode_t TargetMode(const std::string& Path)
{
    struct stat st;
    if (::stat(Path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TAtomicFile::TAtomicFile(std::string APath)
    : FPath(std::move(APath))
{
    size_t slash = FPath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : FPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? FPath : FPath.substr(slash + 1);
    if (name.empty())
        throw EHtException("Cannot write \"" + FPath + "\": not a file name");
    // For "out/a.png" the pattern is "out/.a.png.tmp-XXXXXX"; mkstemp replaces the six X's and
    // opens the file.
    std::string pattern = folder + "." + name + ".tmp-XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a writable buffer ending in a
    // zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    FFile = ::mkstemp(buffer.data());
    if (FFile < 0)
        Fail("cannot create a temporary file", errno);
    FTempPath = buffer.data();
    ::fchmod(FFile, TargetMode(FPath));
}

TAtomicFile::TAtomicFile(TAtomicFile&& Other) noexcept
    : FPath(std::move(Other.FPath))
    , FTempPath(std::move(Other.FTempPath))
    , FFile(std::exchange(Other.FFile, -1))
    , FCommitted(std::exchange(Other.FCommitted, true))
{
    Other.FTempPath.clear();
}

TAtomicFile::~TAtomicFile()
{
    if (!FCommitted)
        Discard();
}

void TAtomicFile::Discard()
{
    if (FFile >= 0)
        ::close(FFile);
    FFile = -1;
    if (!FTempPath.empty())
        ::unlink(FTempPath.c_str());
    FTempPath.clear();
}

void TAtomicFile::Fail(const char* What, int Error)
{
    Discard();
    FCommitted = true; // nothing left to remove
    throw EHtException("Cannot write \"" + FPath + "\": " + What + " (" + std::strerror(Error) + ")");
}

void TAtomicFile::Write(std::string_view Bytes)
{
    if (FFile < 0)
        throw EHtException("Cannot write \"" + FPath + "\": the file is already closed");
    while (!Bytes.empty()) {
        ssize_t written = ::write(FFile, Bytes.data(), Bytes.size());
        if (written < 0) {
            // A write interrupted by a signal is retried; a short write leaves the rest of the
            // bytes for the next turn.
            if (errno == EINTR)
                continue;
            Fail("writing failed", errno);
        }
        Bytes.remove_prefix(size_t(written));
    }
}

void TAtomicFile::Finish()
{
    if (FFile < 0)
        return;
    // A full disk can show only when the data reaches it.
    if (::fsync(FFile) != 0 && errno != EINVAL)
        Fail("writing failed", errno);
    // The descriptor is cleared before close, so that Discard inside Fail does not close it a
    // second time.
    int file = std::exchange(FFile, -1);
    if (::close(file) != 0)
        Fail("writing failed", errno);
}

void TAtomicFile::Commit()
{
    if (FCommitted)
        return;
    Finish();
    // The rename stays within one file system, so the target is replaced in one step and readers
    // see either the old file or the new one.
    if (::rename(FTempPath.c_str(), FPath.c_str()) != 0)
        Fail("cannot replace the file", errno);
    FTempPath.clear();
    FCommitted = true;
}

void WriteFileAtomically(const std::string& Path, std::string_view Bytes)
{
    TAtomicFile file(Path);
    file.Write(Bytes);
    file.Commit();
}

} // namespace qb
