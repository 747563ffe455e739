#pragma once

// TAtomicFile: writes a file so that its readers see either the old content
// or the whole new one, never a part. The bytes go to a temporary file beside
// the target (same folder, so same file system), and only a complete,
// flushed temporary is renamed over the target. When anything fails, or the
// object is destroyed before Commit, the temporary is removed and the target
// is left as it was.

#include <cstddef>
#include <string>
#include <string_view>

namespace qb {

class TAtomicFile {
public:
    // Creates the temporary; raises EHtException when it cannot.
    explicit TAtomicFile(std::string APath);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;
    TAtomicFile(TAtomicFile&& Other) noexcept;
    TAtomicFile& operator=(TAtomicFile&&) = delete;

    // Raises EHtException when the bytes cannot be written (a full disk).
    void Write(std::string_view Bytes);
    // Flushes and closes the temporary; the target is not touched yet.
    void Finish();
    // Finishes when needed, then puts the temporary in the target's place.
    void Commit();

    const std::string& Path() const { return FPath; }

private:
    [[noreturn]] void Fail(const char* What, int Error);
    void Discard();

    std::string FPath;
    std::string FTempPath;
    int FFile = -1;
    bool FCommitted = false;
};

// Writes Bytes to Path through a TAtomicFile.
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);

} // namespace qb
