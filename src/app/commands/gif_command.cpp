#include <cstdio>
#include <filesystem>
#include <ostream>

#include "app/command.h"
#include "app/png_writer.h"
#include "graphics/gif_image.h"

namespace qb::app {

namespace {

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
    image.LoadfromFile(file);
    if (!frames.empty()) {
        std::error_code error;
        std::filesystem::create_directories(frames, error);
        if (error)
            throw EHtException("Cannot create \"" + frames + "\": " + error.message());
    }
    context.Out << "screen " << image.Width() << "x" << image.Height() << ", " << image.Frames().Count()
                << " frames\n";
    for (int32_t k = 0; k < image.Frames().Count(); ++k) {
        THtGIFFrame* frame = image.Frames()[k];
        context.Out << "frame " << k << ": delay " << frame->Delay() * 10 << " ms";
        if (frame->Empty())
            context.Out << ", no image";
        if (!frames.empty()) {
            image.SetFrameIndex(k);
            char name[32];
            std::snprintf(name, sizeof name, "frame-%03d.png", int(k));
            std::string path = (std::filesystem::path(frames) / name).string();
            WritePng(path, image.Bitmap()->ToArgbPixels());
            context.Out << " -> " << path;
        }
        context.Out << '\n';
    }
    int32_t loops = image.LoopCount();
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
