#pragma once

// THtImageLoader: the thread ("HtImageLoader") that fetches and decodes the
// pictures of documents that load them in the background.
//
// A request carries everything the fetch needs, taken when it was queued: the
// address, a copy of the document's resource reader (its page file and web
// flag) or of its host's picture handler, and the canvas kind that decodes.
// The fetch runs with no lock held; the thread then decodes into a picture of
// its own and hands it to the document's load state (TImageLoadState, shared
// by the document and the thread) under that state's lock. The thread never
// touches a document's pictures, and calls into a document only for its
// host's handler, while the state's handler lock keeps the document alive.
// A document that goes away detaches its state (Unsubscribe): its queued
// requests are dropped, and what the current fetch brings is thrown away.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/bytes.h"
#include "core/ustring.h"
#include "graphics/image.h"
#include "layout/resource_reader.h"

namespace qb {

class TElement;
class THtCanvasKind;
class THtDocument;

// A picture the loader finished: none when nothing came (or it was no
// picture the kind reads).
struct TImageLoadResult {
    UString Url;
    std::unique_ptr<THtImage> Image;
};

// What a document and the loader share.
class TImageLoadState {
public:
    explicit TImageLoadState(THtDocument* ADoc) : FDoc(ADoc) {}

    // Main thread: the finished loads, oldest first.
    std::vector<TImageLoadResult> TakeResults();
    // Whether results wait (any thread).
    bool HasResults() const { return FHasResults.load(); }
    // Requests queued and not finished.
    int32_t Pending() const { return FPending.load(); }
    // The document goes away: no handler call reaches it once this returns.
    void Detach();
    bool Detached() const { return FDetached.load(); }

private:
    friend class THtImageLoader;
    std::mutex FLock;        // FResults, FDoc for the results
    std::mutex FHandlerLock; // held while the host's handler runs with FDoc
    THtDocument* FDoc;
    std::vector<TImageLoadResult> FResults;
    std::atomic<bool> FHasResults{false};
    std::atomic<bool> FDetached{false};
    std::atomic<int32_t> FPending{0};
};

// The host's picture handler, called on the loader thread with the
// document (the element is not passed: it may be gone by then).
using TGetImageEvent = std::function<TBytes(THtDocument& Sender, UStringView Url, TElement* Element)>;

struct TImageLoadRequest {
    UString Url;
    std::shared_ptr<TImageLoadState> State;
    THtResourceReader Reader;
    TGetImageEvent Handler;
    const THtCanvasKind* Kind = nullptr;
};

class THtImageLoader {
public:
    THtImageLoader();
    // Stops the thread after the fetch it runs; queued requests are dropped.
    ~THtImageLoader();
    THtImageLoader(const THtImageLoader&) = delete;
    THtImageLoader& operator=(const THtImageLoader&) = delete;

    // Queues a request (ignored once the loader is stopping).
    void LoadImage(TImageLoadRequest Request);
    // Drops the queued requests of State and detaches it.
    void Unsubscribe(const std::shared_ptr<TImageLoadState>& State);
    int32_t QueueLength() const;

    // The bytes of a request as the thread fetches them.
    static TBytes Fetch(TImageLoadRequest& Request);
    // The picture of fetched bytes, decoded as a loading thread does; none
    // for no bytes or data the kind reads no picture from.
    static std::unique_ptr<THtImage> Decode(const THtCanvasKind& Kind, const TBytes& Bytes);

private:
    void Execute();

    mutable std::mutex FQueueLock;
    std::condition_variable FWake;
    std::deque<TImageLoadRequest> FQueue;
    bool FTerminated = false;
    std::thread FThread;
};

} // namespace qb
