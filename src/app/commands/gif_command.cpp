/*
 * Decodes a GIF and prints its screen size, its frame count, each frame's delay and its loop
 * count. With --frames DIR, each frame is composed through SetFrameIndex and written as
 * frame-NNN.png. The PNGs are staged as TAtomicFile objects and committed only after every frame
 * is written. Frame files of an earlier run numbered at or past the new count are then deleted.
 */
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/command.h"
#include "app/png_writer.h"
#include "core/atomic_file.h"
#include "graphics/gif_image.h"

namespace qb::app {

namespace {

std::string FrameFileName(int32_t Index)
{
    char name[32];
    // %03d pads to at least three digits: 7 gives frame-007.png and 1234 gives frame-1234.png.
    std::snprintf(name, sizeof name, "frame-%03d.png", int(Index));
    return name;
}

// Removes the frame files of an earlier run numbered First and above, and
// nothing else.
void RemoveFramesFrom(const std::string& Folder, int32_t First)
{
    std::error_code error;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(Folder, error)) {
        std::string name = entry.path().filename().string();
        // 13 characters is the shortest name written, "frame-000.png". The digits lie between the
        // 6-character prefix and the 4-character suffix.
        if (name.size() < 13 || name.rfind("frame-", 0) != 0 || name.substr(name.size() - 4) != ".png")
            continue;
        std::string digits = name.substr(6, name.size() - 10);
        // At most nine digits keeps stoi within int32 range.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        int32_t index = std::stoi(digits);
        // Only exact names are removed. "frame-0007.png" is kept, because index 7 is written as
        // frame-007.png.
        if (index >= First && name == FrameFileName(index))
            stale.push_back(entry.path());
    }
    // Removal waits until the listing is finished, so the directory is not changed while it is
    // being iterated. A folder that cannot be read gives an empty listing and removes nothing.
    for (const auto& path : stale)
        std::filesystem::remove(path, error);
}

int RunGif(const TCommandContext& context)
{
    std::string file;
    std::string frames;
    for (size_t i = 0; i < context.Args.size(); ++i) {
        const std::string& arg = context.Args[i];
        if (arg == "--frames") {
            if (++i == context.Args.size())
                throw EUsageError("--frames needs a folder");
            frames = context.Args[i];
        } else if (arg.rfind("--", 0) == 0) {
            throw EUsageError("unknown option '" + arg + "'");
        } else if (file.empty()) {
            file = arg;
        } else {
            throw EUsageError("expected one GIF file");
        }
    }
    if (file.empty())
        throw EUsageError("expected a GIF file");

    THtGifImage image;
    context.Activity = "decoding " + file;
    image.LoadfromFile(file);
    if (!frames.empty()) {
        std::error_code error;
        // The folder is created before anything is printed, so a failure here produces no listing.
        std::filesystem::create_directories(frames, error);
        if (error)
            throw EHtException("Cannot create \"" + frames + "\": " + error.message());
    }
    context.Out << "screen " << image.Width() << "x" << image.Height() << ", " << image.Frames().Count()
                << " frames\n";
    // The frames go to temporaries first; only when all are written do they
    // replace the files of an earlier run, whose extra frames then go.
    std::vector<TAtomicFile> written;
    for (int32_t k = 0; k < image.Frames().Count(); ++k) {
        THtGIFFrame* frame = image.Frames()[k];
        // GIF delays are in hundredths of a second, so a delay of 7 prints as 70 ms.
        context.Out << "frame " << k << ": delay " << frame->Delay() * 10 << " ms";
        if (frame->Empty())
            context.Out << ", no image";
        if (!frames.empty()) {
            image.SetFrameIndex(k);
            std::string path = (std::filesystem::path(frames) / FrameFileName(k)).string();
            TAtomicFile file(path);
            file.Write(EncodePng(image.Bitmap()->ToArgbPixels()));
            file.Finish();
            // The staged files are kept in written until they are committed together below.
            written.push_back(std::move(file));
            context.Out << " -> " << path;
        }
        context.Out << '\n';
    }
    // This point is reached only if every frame was written. A throw above leaves the earlier
    // run's files uncommitted.
    for (TAtomicFile& file : written)
        file.Commit();
    // After the commit, an earlier run of 12 frames followed by 5 new ones loses frame-005 through
    // frame-011.
    if (!frames.empty())
        RemoveFramesFrom(frames, image.Frames().Count());
    int32_t loops = image.LoopCount();
    // A loop count of 0 prints as endless.
    context.Out << "loop count: " << loops << (loops == 0 ? " (endless)" : "") << '\n';
    return 0;
}

} // namespace

extern const TCommand GifCommand = {
    "gif",
    "FILE [--frames DIR]",
    "decode a GIF; list its frames with their delays and the loop count, and write each composed frame as a PNG",
    RunGif,
};

} // namespace qb::app
