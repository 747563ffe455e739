// The default reader of a page's resources and the rules it keeps.

#include "layout/resource_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "layout/image_element.h"
#include "net/inet_client.h"

namespace qb {

namespace {

namespace fs = std::filesystem;

bool IsSchemeChar(char16_t c, bool First)
{
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return letter || (!First && (IsDigitChar(c) || c == u'+' || c == u'-' || c == u'.'));
}

// The scheme of an address in lower case; empty when it has none.
UString SchemeOf(UStringView Url)
{
    size_t i = 0;
    while (i < Url.size() && IsSchemeChar(Url[i], i == 0))
        ++i;
    if (i < 2 || i >= Url.size() || Url[i] != u':')
        return {};
    return AsciiLower(Url.substr(0, i));
}

// The path of an address without its query and fragment.
UStringView WithoutQuery(UStringView Url)
{
    return Url.substr(0, std::min(Url.find(u'?'), Url.find(u'#')));
}

// The local path of a "file:" address, its "%xx" escapes decoded; empty
// when it names another host.
std::string FileURLPath(UStringView Url)
{
    UStringView rest = WithoutQuery(Url.substr(5));
    if (rest.starts_with(u"//")) {
        rest.remove_prefix(2);
        size_t slash = rest.find(u'/');
        UStringView host = rest.substr(0, slash);
        if (!host.empty() && !AsciiSameText(host, u"localhost"))
            return {};
        rest = slash == UStringView::npos ? UStringView() : rest.substr(slash);
    }
    std::string encoded = ToUTF8(rest), path;
    for (size_t i = 0; i < encoded.size(); ++i) {
        int high = i + 2 < encoded.size() && encoded[i] == '%' ? HexDigitValue(char16_t(encoded[i + 1])) : -1;
        int low = high >= 0 ? HexDigitValue(char16_t(encoded[i + 2])) : -1;
        if (low >= 0) {
            path.push_back(char(high * 16 + low));
            i += 2;
        } else {
            path.push_back(encoded[i]);
        }
    }
    return path;
}

// The local path of the page, when the page came from a local file.
std::string LocalPagePath(UStringView PageFile)
{
    UString scheme = SchemeOf(PageFile);
    if (scheme == u"file")
        return FileURLPath(PageFile);
    return scheme.empty() ? ToUTF8(PageFile) : std::string();
}

bool IsInside(const fs::path& Folder, const fs::path& Path)
{
    auto folderEnd = std::find_if(Folder.begin(), Folder.end(), [](const fs::path& part) { return part.empty(); });
    auto [f, p] = std::mismatch(Folder.begin(), folderEnd, Path.begin(), Path.end());
    return f == folderEnd && p != Path.end();
}

// Reads a regular file of at most Max bytes; the checks are made on the
// opened file, so that it cannot be swapped for another in between.
bool ReadRegularFile(const std::string& Path, uint64_t Max, std::string& Bytes)
{
    int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= Max;
    std::string bytes;
    while (ok) {
        char buffer[65536];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else if (bytes.size() + size_t(n) > Max)
            ok = false; // it grew past the cap while being read
        else
            bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    if (ok)
        Bytes = std::move(bytes);
    return ok;
}

} // namespace

bool THtResourceReader::IsWebURL(UStringView Url)
{
    UString scheme = SchemeOf(Url);
    return scheme == u"http" || scheme == u"https";
}

bool THtResourceReader::LocalFile(UStringView Url, std::string& Path) const
{
    std::string page = LocalPagePath(PageFile);
    if (page.empty() || AsciiStartsText(Url, u"/form/"))
        return false;
    UString scheme = SchemeOf(Url);
    std::string target;
    if (scheme == u"file")
        target = FileURLPath(Url);
    else if (scheme.empty())
        target = ToUTF8(WithoutQuery(Url));
    if (target.empty())
        return false;
    std::error_code ec;
    fs::path folder = fs::canonical(fs::absolute(fs::path(page), ec).parent_path(), ec);
    if (ec)
        return false;
    fs::path candidate(target);
    if (candidate.is_relative())
        candidate = folder / candidate;
    fs::path resolved = fs::canonical(candidate, ec);
    if (ec || !IsInside(folder, resolved) || !fs::is_regular_file(resolved, ec))
        return false;
    Path = resolved.string();
    return true;
}

bool THtResourceReader::Read(UStringView Url, std::string& Bytes) const
{
    Bytes.clear();
    UString scheme = SchemeOf(Url);
    if (scheme == u"data")
        return DecodeDataUrl(Url, Bytes, size_t(MaxBytes));
    if (scheme == u"http" || scheme == u"https") {
        if (!WebLoading)
            return false;
        try {
            THtInetClient client;
            client.SetMaxResponseSize(MaxBytes);
            if (!CAFile.empty())
                client.SetCAFile(CAFile);
            TBytes body = client.GetBytes(UString(Url));
            if (client.ResponseCode() < 200 || client.ResponseCode() > 299)
                return false;
            Bytes.assign(body.begin(), body.end());
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    std::string path;
    return LocalFile(Url, path) && ReadRegularFile(path, MaxBytes, Bytes);
}

} // namespace qb
