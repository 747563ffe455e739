#pragma once

// Fonts from memory, registered with Qt's font database. Qt registers them
// for the whole process; this registry shares one registration between all
// holders of identical bytes and removes it when the last holder lets go.
// The registry has its own lock; the Qt calls themselves belong to the main
// thread.

#include <QString>
#include <cstddef>
#include <memory>
#include <span>

namespace qb {

// One registered font file.
class TQtAppFont {
public:
    TQtAppFont(int AId, QString AFamily)
        : Id(AId)
        , Family(std::move(AFamily))
    {
    }
    const int Id;         // Qt's application font id
    const QString Family; // the family Qt knows the face by
};

// The largest font file taken from memory.
constexpr size_t kMaxCustomFontBytes = size_t(10) << 20;

// The registration of these bytes, made on first request; none when Qt
// cannot read them as a font or they exceed kMaxCustomFontBytes.
std::shared_ptr<TQtAppFont> AcquireAppFont(std::span<const uint8_t> Data);
// How many distinct font files are registered now.
int RegisteredAppFontCount();

} // namespace qb
