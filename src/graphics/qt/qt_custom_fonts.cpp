/*
 * Shares one Qt application-font registration among all holders of identical font bytes. Acquire
 * hashes the bytes, checks each entry under that hash for equal bytes with a live holder, and
 * otherwise registers the bytes with Qt and records a weak entry. The returned shared_ptr's
 * deleter calls Release, which drops the entry and the Qt registration. The registry is a
 * function-local singleton guarded by its own mutex.
 */
#include "graphics/qt/qt_custom_fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QStringList>
#include <map>
#include <mutex>
#include <vector>

namespace qb {

namespace {

struct TEntry {
    QByteArray Data;
    std::weak_ptr<TQtAppFont> Font;
};

class TRegistry {
public:
    std::shared_ptr<TQtAppFont> Acquire(std::span<const uint8_t> Data)
    {
        // Empty or oversized data returns null before any Qt call.
        if (Data.empty() || Data.size() > kMaxCustomFontBytes)
            return nullptr;
        QByteArray bytes(reinterpret_cast<const char*>(Data.data()), qsizetype(Data.size()));
        // Different bytes can share a hash, so the multimap keeps every entry and the loop
        // compares the bytes themselves.
        size_t key = qHash(bytes);
        std::lock_guard lock(FLock);
        auto range = FEntries.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.Data == bytes)
                if (std::shared_ptr<TQtAppFont> font = it->second.Font.lock())
                    return font;
        int id = QFontDatabase::addApplicationFontFromData(bytes);
        QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        // Data Qt registers but names no family for is unregistered again.
        if (families.isEmpty()) {
            if (id >= 0)
                QFontDatabase::removeApplicationFont(id);
            return nullptr;
        }
        std::shared_ptr<TQtAppFont> font(new TQtAppFont(id, families.front()), [this, key](TQtAppFont* f) {
            Release(key, f);
        });
        FEntries.emplace(key, TEntry{bytes, font});
        return font;
    }

    int Count()
    {
        std::lock_guard lock(FLock);
        return int(FEntries.size());
    }

private:
    void Release(size_t Key, TQtAppFont* Font)
    {
        {
            std::lock_guard lock(FLock);
            auto range = FEntries.equal_range(Key);
            for (auto it = range.first; it != range.second; ++it)
                if (it->second.Font.expired()) {
                    FEntries.erase(it);
                    break;
                }
        }
        // The Qt removal and the delete run after the lock is released.
        QFontDatabase::removeApplicationFont(Font->Id);
        delete Font;
    }

    std::mutex FLock;
    std::multimap<size_t, TEntry> FEntries;
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

} // namespace

std::shared_ptr<TQtAppFont> AcquireAppFont(std::span<const uint8_t> Data)
{
    return Registry().Acquire(Data);
}

int RegisteredAppFontCount()
{
    return Registry().Count();
}

} // namespace qb
