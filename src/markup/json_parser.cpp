#include "markup/json_parser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/string_hash.h"
#include "markup/data_errors.h"
#include "markup/node_list.h"
#include "markup/xml_node.h"

namespace qb {

namespace {

[[noreturn]] void Fail(const char* message)
{
    throw EHtJSONParserException(message);
}

bool IsScalar(THtJSONTokenType type)
{
    return type == jtValue || type == jtString || type == jtNumber;
}

// The member names of one text: equal names share one counted record, so
// the many objects of a feed cost one name each, and copying a name to a
// tag or an attribute never allocates.
class TMemberNames {
public:
    TMemberNames() { FSlots.resize(64); }

    // Starts afresh once the table holds many names, so that what a thread
    // keeps stays small; trees keep the names they use.
    void TrimIfFull()
    {
        if (FCount <= 4096 && FChars <= (1 << 16))
            return;
        std::vector<TSlot>(64).swap(FSlots);
        FCount = 0;
        FChars = 0;
    }

    const THtName& Get(UStringView s) { return Find(s, [&] { return s; }); }

    // The name of an ASCII spelling given in bytes: looked up without
    // decoding, decoded only when first met.
    const THtName& GetASCII(std::string_view s)
    {
        return Find(s, [&] { return FromASCII(s); });
    }

private:
    struct TSlot {
        uint32_t Hash = 0;
        uint32_t Length = 0; // 0: free
        THtName Name;
    };

    // Finds s (UTF-16 units, or ASCII bytes standing for the same units),
    // adding the name that text() spells when it is absent.
    template<typename Char, typename Text>
    const THtName& Find(std::basic_string_view<Char> s, Text text)
    {
        static const THtName empty;
        if (s.empty())
            return empty;
        uint32_t hash = Hash(s);
        auto length = uint32_t(s.size());
        size_t mask = FSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            TSlot& slot = FSlots[i];
            if (slot.Length == 0) {
                slot.Hash = hash;
                slot.Length = length;
                slot.Name = THtName::Counted(text());
                FChars += s.size();
                if (++FCount * 2 > FSlots.size())
                    return Grow(slot.Name);
                return slot.Name;
            }
            if (slot.Hash == hash && slot.Length == length && SameUnits(slot.Name.View(), s))
                return slot.Name;
        }
    }

    static bool SameUnits(UStringView a, UStringView b) { return a == b; }
    static bool SameUnits(UStringView a, std::string_view b)
    {
        for (size_t i = 0; i < b.size(); ++i)
            if (a[i] != char16_t(uint8_t(b[i])))
                return false;
        return true;
    }

    // Four units (as 16-bit lanes) from four units or four ASCII bytes.
    static uint64_t Chunk(const char16_t* p, size_t n)
    {
        uint64_t chunk = 0;
        std::memcpy(&chunk, p, n * 2);
        return chunk;
    }
    static uint64_t Chunk(const char* p, size_t n)
    {
        uint32_t bytes = 0;
        std::memcpy(&bytes, p, n);
        uint64_t w = bytes;
        w = (w | (w << 16)) & 0x0000FFFF0000FFFFull;
        return (w | (w << 8)) & 0x00FF00FF00FF00FFull;
    }

    // Member names are short: four characters per multiplication.
    template<typename Char>
    static uint32_t Hash(std::basic_string_view<Char> s)
    {
        uint64_t h = s.size();
        const Char* p = s.data();
        size_t n = s.size();
        for (; n >= 4; n -= 4, p += 4)
            h = (h ^ Chunk(p, 4)) * 0x9E3779B97F4A7C15ull;
        if (n > 0)
            h = (h ^ Chunk(p, n)) * 0x9E3779B97F4A7C15ull;
        return uint32_t(h >> 32) ^ uint32_t(h);
    }

    const THtName& Grow(const THtName& added)
    {
        THtName keep = added;
        std::vector<TSlot> old(FSlots.size() * 2);
        old.swap(FSlots);
        size_t mask = FSlots.size() - 1;
        for (TSlot& slot : old) {
            if (slot.Length == 0)
                continue;
            size_t i = slot.Hash & mask;
            while (FSlots[i].Length != 0)
                i = (i + 1) & mask;
            FSlots[i] = std::move(slot);
        }
        return Get(keep.View());
    }

    std::vector<TSlot> FSlots;
    size_t FCount = 0;
    size_t FChars = 0;
};

const THtName& FixedName(int which)
{
    static const THtName names[] = {THtName::Tag(u"object"), THtName::Tag(u"array"), THtName::Tag(u"value")};
    return names[which];
}
const THtName& ObjectName() { return FixedName(0); }
const THtName& ArrayName() { return FixedName(1); }
const THtName& ValueName() { return FixedName(2); }

} // namespace

// The text of a string, word or number token as UTF-16.
template<typename Char>
void AssignTokenText(UString& out, const TJSONTokenizerT<Char>& tk)
{
    if (tk.Token.Decoded) {
        out.assign(tk.Decoded());
        return;
    }
    if constexpr (sizeof(Char) == 1) {
        if (tk.Token.CType == jtNumber) {
            // Numbers are ASCII: a plain widening copy.
            const auto& name = tk.Token.Name;
            out.resize(name.size());
            for (size_t i = 0; i < name.size(); ++i)
                out[i] = char16_t(uint8_t(name[i]));
            return;
        }
    }
    out.clear();
    AppendJSONText(out, tk.Token.Name);
}

template<typename Char>
TJSONParserT<Char>::TJSONParserT(std::basic_string_view<Char> s)
{
    if (!s.empty())
        Tokenizer = std::make_unique<TJSONTokenizerT<Char>>(s);
}

template<typename Char>
THtJSONTokenType TJSONParserT<Char>::NextNameValue()
{
    TJSONTokenizerT<Char>& tk = *Tokenizer;
    if (tk.Token.CType != jtIdent && tk.Token.CType != jtString)
        Fail("Name expected");
    AssignTokenText(Name, tk);
    return NextValue();
}

template<typename Char>
THtJSONTokenType TJSONParserT<Char>::NextValue()
{
    TJSONTokenizerT<Char>& tk = *Tokenizer;
    if (!tk.NextNSToken() || tk.Token.CType != jtColon)
        Fail("Name expected");
    if (!tk.NextNSToken())
        Fail("Value expected");
    switch (tk.Token.CType) {
    case jtIdent:
    case jtValue:
    case jtString:
        return jtIdent;
    case jtNumber:
    case jtObjectStart:
    case jtArrayStart:
        return tk.Token.CType;
    default:
        Fail("Value expected");
    }
}

// Builds the tree of one JSON text with a stack of open containers instead
// of recursion. The children and attributes of an open container are
// gathered on two shared stacks and handed to the node in one piece when it
// closes, so each node's lists are allocated once at their final size.
// Until then the gathered children belong to the reader, which frees them
// when the text turns out to be malformed.
// An open container while a text is read.
struct TJSONFrame {
    THtXMLNode* Node;
    bool IsArray;
    size_t FirstChild;
    size_t FirstAttr;
};

// The working memory of a read: kept by the thread between reads, so that
// reading many small texts (one per template render) does not grow the same
// stacks and name table again every time. The member names stay shared
// between the trees of one thread until the table is full.
struct TJSONScratch {
    TMemberNames Names;
    std::vector<TJSONFrame> Stack;
    std::vector<THtXMLNode*> Children;
    std::vector<THtAttribute> Attrs;
    std::vector<uint32_t> Order;
    bool InUse = false;

    // Drops what a very large text left behind.
    void Trim()
    {
        constexpr size_t kKeep = 1 << 16;
        if (Children.capacity() > kKeep)
            std::vector<THtXMLNode*>().swap(Children);
        if (Attrs.capacity() > kKeep / 4)
            std::vector<THtAttribute>().swap(Attrs);
        if (Stack.capacity() > 4096)
            std::vector<TJSONFrame>().swap(Stack);
        Names.TrimIfFull();
    }
};

template<typename Char>
class TJSONTreeReader {
public:
    TJSONTreeReader(THtXMLNode& root, std::basic_string_view<Char> json)
        : FRoot(root)
        , FParser(json)
        , FScratch(AcquireScratch(FOwnScratch))
    {
    }
    ~TJSONTreeReader()
    {
        // Children not yet handed to their parent (the text was malformed).
        for (THtXMLNode* child : FChildren)
            delete child;
        FChildren.clear();
        FAttrs.clear();
        FStack.clear();
        FScratch->Trim();
        FScratch->InUse = false;
    }

    void Run();

private:
    using TFrame = TJSONFrame;

    // The thread's scratch, or one of this reader's own when it is taken.
    static TJSONScratch* AcquireScratch(std::unique_ptr<TJSONScratch>& own)
    {
        thread_local TJSONScratch shared;
        TJSONScratch* scratch = &shared;
        if (shared.InUse) {
            own = std::make_unique<TJSONScratch>();
            scratch = own.get();
        }
        scratch->InUse = true;
        return scratch;
    }

    TJSONTokenizerT<Char>& Tk() { return *FParser.Tokenizer; }
    // Opens the container at the current token; false for a scalar, which
    // becomes the node's value.
    bool Open(THtXMLNode* node);
    void Close();
    THtXMLNode* NewChild(THtXMLNode* parent, const THtName& tag);
    // The name of the member whose name token is current.
    const THtName& MemberName();
    void AddMember(TFrame& frame, const THtName& name);
    // After an item: reads the comma or the closing bracket; true when another item follows.
    bool AfterItem(const TFrame& frame);

    THtXMLNode& FRoot;
    TJSONParserT<Char> FParser;
    std::unique_ptr<TJSONScratch> FOwnScratch;
    TJSONScratch* FScratch;
    TMemberNames& FNames = FScratch->Names;
    std::vector<TFrame>& FStack = FScratch->Stack;
    std::vector<THtXMLNode*>& FChildren = FScratch->Children;
    std::vector<THtAttribute>& FAttrs = FScratch->Attrs;
    // The fixed tags, fetched once per read rather than once per node.
    const THtName& FObjectName = ObjectName();
    const THtName& FArrayName = ArrayName();
    const THtName& FValueName = ValueName();
};

template<typename Char>
THtXMLNode* TJSONTreeReader<Char>::NewChild(THtXMLNode* parent, const THtName& tag)
{
    auto child = std::make_unique<THtXMLNode>();
    child->SetTag(tag);
    child->TagType = htIdent;
    child->FParent = parent;
    FChildren.push_back(child.get());
    return child.release();
}

template<typename Char>
const THtName& TJSONTreeReader<Char>::MemberName()
{
    const TJSONTokenizerT<Char>& tk = Tk();
    if (!tk.Token.Decoded) {
        const auto& text = tk.Token.Name;
        if constexpr (sizeof(Char) == 2) {
            return FNames.Get(text);
        } else {
            // Names are nearly always ASCII: found from the bytes as they stand.
            if (IsASCII(text))
                return FNames.GetASCII(text);
        }
    }
    AssignTokenText(FParser.Name, tk);
    return FNames.Get(FParser.Name);
}

template<typename Char>
void TJSONTreeReader<Char>::AddMember(TFrame& frame, const THtName& name)
{
    // An empty value is not recorded while the node has no attribute yet.
    const TJSONTokenizerT<Char>& tk = Tk();
    bool empty = tk.Token.Decoded ? tk.Decoded().empty() : tk.Token.Name.empty();
    if (empty && FAttrs.size() == frame.FirstAttr)
        return;
    FAttrs.push_back(THtAttribute{name, UString()});
    AssignTokenText(FAttrs.back().Value, tk);
}

template<typename Char>
bool TJSONTreeReader<Char>::Open(THtXMLNode* node)
{
    TJSONTokenizerT<Char>& tk = Tk();
    THtJSONTokenType type = tk.Token.CType;
    node->FIsArray = type == jtArrayStart;
    if (IsScalar(type)) {
        UString value;
        AssignTokenText(value, tk);
        node->SetValue(value);
        return false;
    }
    if (type != jtArrayStart && type != jtObjectStart)
        Fail("Incorrect JSON, token expected.");
    if (!tk.NextNSToken())
        Fail("Incorrect JSON, token expected.");
    if (FParser.Level >= kMaxJSONLevel)
        Fail("JSON contains too many nested nodes");
    ++FParser.Level;
    bool isArray = type == jtArrayStart;
    if (node->FTag.empty())
        node->SetTag(isArray ? FArrayName : FObjectName);
    FStack.push_back({node, isArray, FChildren.size(), FAttrs.size()});
    return true;
}

template<typename Char>
void TJSONTreeReader<Char>::Close()
{
    TFrame frame = FStack.back();
    FStack.pop_back();
    --FParser.Level;
    THtXMLNode* node = frame.Node;

    size_t attrCount = FAttrs.size() - frame.FirstAttr;
    if (attrCount > 0) {
        auto first = FAttrs.begin() + ptrdiff_t(frame.FirstAttr);
        // Sorted by name; of members with the same name the last one counts.
        // Objects have few members: their positions are sorted, by insertion
        // (stable, no buffer), and each member is moved once.
        std::vector<uint32_t>& order = FScratch->Order;
        order.resize(attrCount);
        for (uint32_t i = 0; i < attrCount; ++i)
            order[i] = i;
        auto nameAt = [first](uint32_t i) { return first[ptrdiff_t(i)].Name.View(); };
        if (attrCount <= 32) {
            for (size_t i = 1; i < attrCount; ++i) {
                uint32_t moving = order[i];
                UStringView name = nameAt(moving);
                size_t hole = i;
                while (hole > 0 && name < nameAt(order[hole - 1])) {
                    order[hole] = order[hole - 1];
                    --hole;
                }
                order[hole] = moving;
            }
        } else {
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return nameAt(a) < nameAt(b); });
        }
        std::unique_ptr<THtAttributes> attributes(node->CreateAttributes());
        attributes->List.reserve(attrCount);
        for (size_t i = 0; i < attrCount; ++i) {
            THtAttribute& a = first[ptrdiff_t(order[i])];
            if (i + 1 < attrCount && first[ptrdiff_t(order[i + 1])].Name == a.Name)
                continue;
            attributes->List.push_back(std::move(a));
        }
        FAttrs.erase(first, FAttrs.end());
        node->TakeAttributes(std::move(attributes));
    }

    size_t childCount = FChildren.size() - frame.FirstChild;
    if (childCount > 0) {
        // The list is made at its final size.
        if (!node->FNodes)
            node->FNodes.reset(new THtNodeList(true));
        THtNodeList* list = node->FNodes.get();
        list->SetCapacity(int32_t(childCount));
        for (size_t i = frame.FirstChild; i < FChildren.size(); ++i)
            list->Add(FChildren[i]);
        FChildren.resize(frame.FirstChild);
    }
}

template<typename Char>
bool TJSONTreeReader<Char>::AfterItem(const TFrame& frame)
{
    TJSONTokenizerT<Char>& tk = Tk();
    if (!tk.NextNSToken())
        Fail("Incorrect JSON, token expected.");
    THtJSONTokenType type = tk.Token.CType;
    if (type == jtComma) {
        THtJSONTokenType end = frame.IsArray ? jtArrayEnd : jtObjectEnd;
        if (!tk.NextNSToken() || tk.Token.CType == end)
            Fail(frame.IsArray ? "Incorrect JSON, token expected." : "Name/Value expected after comma");
        return true;
    }
    if (type == (frame.IsArray ? jtArrayEnd : jtObjectEnd))
        return false;
    Fail("Incorrect JSON, token expected.");
}

template<typename Char>
void TJSONTreeReader<Char>::Run()
{
    if (!FParser.Tokenizer || !Tk().NextNSToken())
        Fail("JSON is empty");
    TJSONTokenizerT<Char>& tk = Tk();
    if (Open(&FRoot)) {
        // The current token is the first of the innermost open container's
        // items, or its closing bracket.
        bool atItem = true;
        while (!FStack.empty()) {
            TFrame& frame = FStack.back();
            if (!atItem) {
                atItem = AfterItem(frame);
                if (!atItem) {
                    Close();
                    continue;
                }
            }
            THtJSONTokenType type = tk.Token.CType;
            if (frame.IsArray) {
                if (type == jtArrayEnd) {
                    Close();
                    atItem = false;
                    continue;
                }
                if (IsScalar(type)) {
                    AssignTokenText(NewChild(frame.Node, FValueName)->FContent, tk);
                } else if (type == jtObjectStart || type == jtArrayStart) {
                    THtXMLNode* child = NewChild(frame.Node, type == jtObjectStart ? FObjectName : FArrayName);
                    Open(child);
                    continue; // the child's first item
                } else {
                    Fail("Incorrect JSON, token expected.");
                }
            } else {
                if (type == jtObjectEnd) {
                    Close();
                    atItem = false;
                    continue;
                }
                if (type != jtIdent && type != jtString)
                    Fail("Incorrect JSON, token expected.");
                const THtName& name = MemberName();
                THtJSONTokenType value = FParser.NextValue();
                if (value == jtObjectStart || value == jtArrayStart) {
                    THtXMLNode* child = NewChild(frame.Node, name);
                    Open(child);
                    continue;
                }
                AddMember(frame, name);
            }
            atItem = false;
        }
    }
    // Only white space may follow the value.
    if (tk.NextNSToken()) {
        if (tk.Token.CType != jtComment)
            Fail("JSON is not terminated properly");
    } else {
        THtJSONTokenType last = tk.Token.CType;
        if (last == jtComma || last == jtColon || last == jtObjectStart || last == jtArrayStart)
            Fail("JSON is not terminated properly");
    }
}

template class TJSONParserT<char16_t>;
template class TJSONParserT<char>;

template<typename Char>
void ReadJSONText(THtXMLNode& Node, std::basic_string_view<Char> JSON)
{
    try {
        TJSONTreeReader<Char> reader(Node, JSON);
        reader.Run();
    } catch (...) {
        Node.ClearChildren();
        Node.TakeAttributes({});
        Node.SetTag(THtName());
        Node.FContent.clear();
        Node.FIsArray = false;
        throw;
    }
}

void ReadJSONInto(THtXMLNode& Node, UStringView JSON)
{
    ReadJSONText(Node, JSON);
}

void ReadJSONInto(THtXMLNode& Node, std::string_view UTF8)
{
    ReadJSONText(Node, UTF8);
}

} // namespace qb
