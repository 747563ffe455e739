/*
 * Reads and writes whole files through C stdio, turning each failure into one of the stream
 * exceptions with the file name and the system's reason. ReadTextFile reads the bytes and picks
 * UTF-16 or the ANSI code page from the first two bytes; SaveTextFileUTF16 builds the marked byte
 * string and hands it to SaveBytesFile.
 */
#include "core/text_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

#include "core/ansi_codepage.h"

namespace qb {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

template<typename Error>
[[noreturn]] void Raise(const char* what, UStringView fileName, int error)
{
    // Builds, for example, Cannot open file "a.txt". followed by the system's text for the error
    // number.
    std::string message = what;
    message.append(" \"").append(ToUTF8(fileName)).append("\". ");
    message.append(std::generic_category().message(error));
    throw Error(std::string_view(message));
}

FileHandle OpenFile(UStringView fileName, const char* mode, bool forWriting)
{
    std::FILE* f = nullptr;
    // A NUL would cut the name short and so name another file.
    if (fileName.find(u'\0') != UStringView::npos)
        errno = EINVAL;
    else
        f = std::fopen(ToUTF8(fileName).c_str(), mode);
    if (f == nullptr) {
        // The caller's intent picks the exception: EFCreateError when writing, EFOpenError when
        // reading.
        if (forWriting)
            Raise<EFCreateError>("Cannot create file", fileName, errno);
        Raise<EFOpenError>("Cannot open file", fileName, errno);
    }
    return FileHandle(f);
}

void WriteAll(std::FILE* f, const void* data, size_t size, UStringView fileName)
{
    if (size != 0 && std::fwrite(data, 1, size, f) != size)
        Raise<EWriteError>("Cannot write file", fileName, errno);
}

} // namespace

UString DecodeUTF16Bytes(std::string_view bytes, bool bigEndian)
{
    UString text;
    text.reserve(bytes.size() / 2 + 1);
    // Only whole pairs are decoded; the little-endian bytes 41 00 42 give "A" and then U+FFFD for
    // the lone 42.
    size_t whole = bytes.size() & ~size_t(1);
    for (size_t i = 0; i < whole; i += 2) {
        uint8_t first = uint8_t(bytes[i]), second = uint8_t(bytes[i + 1]);
        text.push_back(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
    if (whole != bytes.size())
        text.push_back(u'\uFFFD');
    return text;
}

std::string ReadFileBytes(UStringView FileName)
{
    FileHandle f = OpenFile(FileName, "rb", false);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        bytes.append(buffer, n);
        // A short read means either the end of the file or an error, which ferror tells apart.
        if (n < sizeof buffer) {
            if (std::ferror(f.get()))
                Raise<EReadError>("Cannot read file", FileName, errno);
            break;
        }
    }
    return bytes;
}

UString ReadTextFile(UStringView FileName)
{
    std::string bytes = ReadFileBytes(FileName);
    std::string_view view = bytes;
    if (view.size() >= 2) {
        uint8_t first = uint8_t(view[0]), second = uint8_t(view[1]);
        if (first == 0xFF && second == 0xFE)
            return DecodeUTF16Bytes(view.substr(2), false);
        if (first == 0xFE && second == 0xFF)
            return DecodeUTF16Bytes(view.substr(2), true);
        // A zero second byte without a mark is taken as UTF-16 little-endian, so "A\0B\0" reads as
        // "AB"; files shorter than two bytes go to the code page.
        if (second == 0)
            return DecodeUTF16Bytes(view, false);
    }
    return DecodeAnsi(view);
}

void SaveTextFileUTF16(UStringView text, UStringView FileName)
{
    std::string bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes.push_back(char(0xFF));
    bytes.push_back(char(0xFE));
    for (char16_t c : text) {
        // Low byte first, to match the FF FE mark.
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    SaveBytesFile(bytes, FileName);
}

void SaveBytesFile(std::string_view bytes, UStringView FileName)
{
    FileHandle f = OpenFile(FileName, "wb", true);
    WriteAll(f.get(), bytes.data(), bytes.size(), FileName);
    // The file is closed by hand so that a failing fclose, such as buffered data that cannot be
    // flushed, raises EWriteError instead of being ignored by the deleter.
    std::FILE* raw = f.release();
    if (std::fclose(raw) != 0)
        Raise<EWriteError>("Cannot write file", FileName, errno);
}

} // namespace qb
