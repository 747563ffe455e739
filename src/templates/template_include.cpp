/*
 * Reads the file that an "include" section names, after checks in order. A folder must be set, and
 * the name must be relative and free of control characters and ".." segments. Its resolved path,
 * links followed, must stay inside the canonical folder and be a regular file no larger than
 * kMaxIncludeSize. Each failure throws with the name and the reason, and the bytes read are
 * decoded in the ANSI code page.
 */
#include "templates/template_include.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/ansi_codepage.h"
#include "templates/template_errors.h"

namespace qb {

namespace fs = std::filesystem;

namespace {

// A file that cannot be included is an error of the rendering, raised to the
// caller of Render, so that a mistyped name never ships inside a page.
[[noreturn]] void Failure(UStringView Name, UStringView Reason)
{
    throw EHtTemplate(u"include \"" + UString(Name) + u"\": " + UString(Reason));
}

// Why Name may not be used, or nothing when it may.
UStringView NameProblem(UStringView Name)
{
    if (Name.empty())
        return u"no file named";
    for (char16_t c : Name)
        if (c < u' ')
            return u"control characters in the name";
    // A leading separator or a drive letter, as in "C:x", makes the name absolute.
    if (Name[0] == u'/' || Name[0] == u'\\' || (Name.size() > 1 && Name[1] == u':'))
        return u"absolute names are not allowed";
    size_t start = 0;
    // Splits on both separators, and "<=" also visits the segment after a trailing one: "a/../b"
    // fails at its second segment, while "a..b" passes.
    while (start <= Name.size()) {
        size_t end = Name.find_first_of(u"/\\", start);
        if (end == UStringView::npos)
            end = Name.size();
        if (Name.substr(start, end - start) == u"..")
            return u"\"..\" is not allowed";
        start = end + 1;
    }
    return {};
}

bool IsWithin(const fs::path& path, const fs::path& folder)
{
    // Compares whole components, so a file in /srv/include is not inside /srv/inc.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue; // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

} // namespace

UString IncludeTemplateFile(UStringView Folder, UStringView Name)
{
    if (Folder.empty())
        Failure(Name, u"no include folder is set");
    UStringView problem = NameProblem(Name);
    if (!problem.empty())
        Failure(Name, problem);

    std::error_code error;
    fs::path folder = fs::canonical(fs::path(ToUTF8(Folder)), error);
    if (error)
        Failure(Name, u"the include folder does not exist");
    // Links are resolved in the existing part of the path, so a link inside the folder that leads
    // out gives a path outside it.
    fs::path file = fs::weakly_canonical(folder / fs::path(ToUTF8(Name)), error);
    if (error || !IsWithin(file, folder))
        Failure(Name, u"outside the include folder");
    if (!fs::is_regular_file(file, error))
        Failure(Name, u"no such file");
    uintmax_t size = fs::file_size(file, error);
    if (error)
        Failure(Name, u"cannot be read");
    if (size > uintmax_t(kMaxIncludeSize))
        Failure(Name, u"larger than the include limit");

    std::ifstream in(file, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    if (!in || !in.read(bytes.data(), std::streamsize(size)))
        Failure(Name, u"cannot be read");
    return DecodeAnsi(bytes);
}

} // namespace qb
