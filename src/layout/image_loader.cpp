// The background picture loader's thread.

#include "layout/image_loader.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>

#include "graphics/canvas_kind.h"
#include "layout/image_cache.h"

namespace qb {

std::vector<TImageLoadResult> TImageLoadState::TakeResults()
{
    std::lock_guard lock(FLock);
    // The flag is cleared under the same lock the thread holds when it appends and sets it, so the
    // flag and the list handed over stay in step.
    FHasResults = false;
    return std::move(FResults);
}

void TImageLoadState::Detach()
{
    // The handler lock waits for a handler call that uses the document; the
    // result lock for a hand-over in progress.
    std::scoped_lock lock(FHandlerLock, FLock);
    // With FDoc null, Fetch makes no handler call and Execute discards results.
    FDoc = nullptr;
    FDetached = true;
    FResults.clear();
    FHasResults = false;
}

THtImageLoader::THtImageLoader()
{
    // The thread may already be running before the name is set.
    FThread = std::thread([this] { Execute(); });
    // Named from here, so the name is there as soon as the loader is.
    pthread_setname_np(FThread.native_handle(), "HtImageLoader");
}

THtImageLoader::~THtImageLoader()
{
    {
        std::lock_guard lock(FQueueLock);
        // The flag is set under the queue lock, which is what the thread's wait predicate reads.
        FTerminated = true;
        FQueue.clear();
    }
    FWake.notify_all();
    // join waits for the fetch in progress to return.
    if (FThread.joinable())
        FThread.join();
}

void THtImageLoader::LoadImage(TImageLoadRequest Request)
{
    {
        std::lock_guard lock(FQueueLock);
        // Ignores a request that has no state, whose state is detached, or that arrives after
        // termination has begun.
        if (FTerminated || !Request.State || Request.State->Detached())
            return;
        // Counted under the queue lock. Execute decrements the count after finishing a request,
        // and Unsubscribe decrements it for each request it drops.
        ++Request.State->FPending;
        FQueue.push_back(std::move(Request));
    }
    FWake.notify_one();
}

void THtImageLoader::Unsubscribe(const std::shared_ptr<TImageLoadState>& State)
{
    {
        std::lock_guard lock(FQueueLock);
        // remove_if moves the matching requests to the tail, and each one removed takes one off
        // the pending count.
        auto end = std::remove_if(FQueue.begin(), FQueue.end(),
            [&](const TImageLoadRequest& R) { return R.State == State; });
        for (auto it = end; it != FQueue.end(); ++it)
            --State->FPending;
        FQueue.erase(end, FQueue.end());
    }
    // Detach runs after the queue lock is released. A request the thread already took is finished,
    // but its result is thrown away because FDoc is null.
    State->Detach();
}

int32_t THtImageLoader::QueueLength() const
{
    std::lock_guard lock(FQueueLock);
    return int32_t(FQueue.size());
}

TBytes THtImageLoader::Fetch(TImageLoadRequest& Request)
{
    TBytes bytes;
    // The handler runs with FHandlerLock held, so Detach waits until the handler returns. An
    // exception from the handler gives no bytes.
    if (Request.Handler) {
        TImageLoadState& state = *Request.State;
        std::lock_guard lock(state.FHandlerLock);
        if (!state.FDoc)
            return bytes;
        try {
            bytes = Request.Handler(*state.FDoc, Request.Url, nullptr);
        } catch (const std::exception&) {
            bytes.clear();
        }
        return bytes;
    }
    std::string data;
    // The reader is the request's own copy, so no lock is needed.
    if (Request.Reader.Read(Request.Url, data))
        bytes.assign(data.begin(), data.end());
    return bytes;
}

std::unique_ptr<THtImage> THtImageLoader::Decode(const THtCanvasKind& Kind, const TBytes& Bytes)
{
    if (Bytes.empty())
        return nullptr;
    std::string_view text(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
    // Data of more than 5 bytes that begins with "<?" or "<s" is taken as SVG; anything else goes
    // to the kind's decoder.
    if (Bytes.size() > 5 && (text.starts_with("<?") || text.starts_with("<s")))
        return MakeSvgPicture(Kind, text);
    std::unique_ptr<THtImage> image = Kind.CreateImage();
    try {
        // A decoder exception gives no picture.
        image->OnLoaded(std::span<const uint8_t>(Bytes.data(), Bytes.size()), true);
    } catch (const std::exception&) {
        return nullptr;
    }
    return image;
}

void THtImageLoader::Execute()
{
    for (;;) {
        TImageLoadRequest request;
        {
            std::unique_lock lock(FQueueLock);
            // The predicate guards against spurious wakeups, and termination wins over requests
            // still queued.
            FWake.wait(lock, [this] { return FTerminated || !FQueue.empty(); });
            if (FTerminated)
                return;
            request = std::move(FQueue.front());
            FQueue.pop_front();
        }
        TImageLoadState& state = *request.State;
        std::unique_ptr<THtImage> image;
        // Detachment is checked again after the fetch so that no decoding is done for a document
        // that is gone.
        if (!state.Detached()) {
            TBytes bytes = Fetch(request);
            if (!state.Detached())
                image = Decode(*request.Kind, bytes);
        }
        {
            std::lock_guard lock(state.FLock);
            // A null picture is handed over too, so the document learns that the address gave
            // nothing. A detached state gets no result.
            if (state.FDoc) {
                state.FResults.push_back(TImageLoadResult{std::move(request.Url), std::move(image)});
                state.FHasResults = true;
            }
        }
        // Freed outside the lock: the picture never reached the document.
        image.reset();
        // Decremented last, so Pending() falls only after the result is in FResults.
        --state.FPending;
    }
}

} // namespace qb
