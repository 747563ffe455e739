/*
 * Implements fonts with a per-font width cache, and a collection that makes and reuses fonts keyed
 * by lowercased family, size and style. GetFont builds the key and looks it up in its dictionary;
 * on a miss it asks the collection's canvas kind to create the font and adds it there. Underline
 * and strike-out are dropped from the key and from the created font, then applied afterwards with
 * SetStyle. Custom font files are read from disk and passed to RegisterCustomFontData, which the
 * base ignores.
 */
#include "graphics/font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/char_classes.h"
#include "core/number_functions.h"
#include "graphics/canvas_kind.h"

namespace qb {

// Point size from the pixel height at 96 pixels per inch: height 16 gives 12 points.
THtFont::THtFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight, THtFontStyles AStyle)
    : FSize(AHeight * 72 / 96)
    , FHeight(AHeight)
    , FFamily(AFamily)
    , FStyle(AStyle)
    , FOwner(AOwner)
{
    RealName = FFamily;
    THtCanvasKind::DecodeFontFamily(RealName);
}

THtFont::~THtFont() = default;

bool THtFont::FindWidth(UStringView Text, float& Width) const
{
    // There is no cache until the first StoreWidth, so every lookup before then misses.
    if (!FWidths)
        return false;
    TObject* found;
    if (!FWidths->Find(Text, found))
        return false;
    Width = static_cast<THtFontWidthRec*>(found)->width;
    return true;
}

void THtFont::StoreWidth(UStringView Text, float Width)
{
    if (!FWidths)
        FWidths = std::make_unique<THtObjectDictionary>(4095, true, ObjectName<THtFontWidthRec, &THtFontWidthRec::s>);
    auto rec = std::make_unique<THtFontWidthRec>();
    rec->s = UString(Text);
    rec->width = Width;
    // The record is released into the dictionary, which holds it from here on.
    FWidths->Add(Text, rec.release());
}

THtFontCollection::THtFontCollection(const THtCanvasKind& ACanvasKind, bool AShared)
    : FCanvasKind(&ACanvasKind)
    , FShared(AShared)
    , FFonts(8191, true, ObjectName<THtFont, &THtFont::FFontKey>)
{
}

THtFontCollection::~THtFontCollection() = default;

void THtFontCollection::RegisterCustomFont(UStringView FontName, UStringView FontFile)
{
    std::filesystem::path path(ToUTF8(FontFile));
    std::error_code error;
    // Passing error keeps a filesystem failure from throwing; it is treated like a missing file.
    if (!std::filesystem::is_regular_file(path, error))
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    TBytes data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    RegisterCustomFontData(FontName, data);
}

void THtFontCollection::RegisterCustomFontData(UStringView FontName, const TBytes& FontData)
{
    (void)FontName;
    (void)FontData;
}

UString THtFontCollection::FontKey(UStringView FontName, float Size, THtFontStyles Style)
{
    UString key;
    key.reserve(FontName.size() + 12);
    // Lowercases ASCII only, so "Arial" and "ARIAL" share a key while other letters stay as given.
    for (char16_t c : FontName)
        key += LowerASCII(c);
    key += u'|';
    key += FloatToStrDigits(2, Size);
    key += u'|';
    // The remaining style bits become a single UTF-16 unit, so a bold, underlined request gets the
    // same key as bold alone.
    key += char16_t((Style - THtFontStyles{hfsUnderline, hfsStrikeOut}).ToBits());
    return key;
}

THtFont& THtFontCollection::GetFont(UStringView FontName, float Size, THtFontStyles Style)
{
    UString key = FontKey(FontName, Size, Style);
    TObject* found;
    THtFont* font;
    if (FFonts.Find(key, found))
        font = static_cast<THtFont*>(found);
    else {
        // The family is cut to 31 code units for the font, while the key keeps the full name.
        std::unique_ptr<THtFont> made = FCanvasKind->CreateFont(this, FontName.substr(0, 31), Size,
            Style - THtFontStyles{hfsUnderline, hfsStrikeOut});
        made->FFontKey = key;
        font = made.get();
        FFonts.Add(key, made.release());
    }
    // Runs on a hit too, so a shared font carries the style of its latest request, underline and
    // strike-out included.
    font->SetStyle(Style);
    return *font;
}

THtFont* THtFontCollection::NextFont(int32_t& Index) const
{
    return static_cast<THtFont*>(FFonts.GetNext(Index));
}

void THtFontCollection::GetFonts(std::vector<UString>& L) const
{
    int32_t index = 0;
    while (THtFont* font = NextFont(index)) {
        const UString& family = font->Family();
        // Families already in L are not added again, whether L came in with them or they were
        // found earlier in this loop.
        if (std::find(L.begin(), L.end(), family) == L.end())
            L.push_back(family);
    }
}

} // namespace qb
