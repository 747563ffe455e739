#include "markup/json_parser.h"

#include <algorithm>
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

    const THtName& Get(UStringView s)
    {
        uint32_t hash = HashStringDefault(s.data(), int32_t(s.size()));
        size_t mask = FSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            TSlot& slot = FSlots[i];
            if (slot.Name.empty()) {
                if (s.empty())
                    return slot.Name; // the empty name needs no record
                slot.Hash = hash;
                slot.Name = THtName::Counted(s);
                if (++FCount * 2 > FSlots.size())
                    return Grow(slot.Name);
                return slot.Name;
            }
            if (slot.Hash == hash && slot.Name.View() == s)
                return slot.Name;
        }
    }

private:
    struct TSlot {
        uint32_t Hash = 0;
        THtName Name;
    };

    const THtName& Grow(const THtName& added)
    {
        THtName keep = added;
        std::vector<TSlot> old(FSlots.size() * 2);
        old.swap(FSlots);
        size_t mask = FSlots.size() - 1;
        for (TSlot& slot : old) {
            if (slot.Name.empty())
                continue;
            size_t i = slot.Hash & mask;
            while (!FSlots[i].Name.empty())
                i = (i + 1) & mask;
            FSlots[i] = std::move(slot);
        }
        return Get(keep.View());
    }

    std::vector<TSlot> FSlots;
    size_t FCount = 0;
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

THtJSONParser::THtJSONParser(UStringView s)
{
    if (!s.empty())
        Tokenizer = std::make_unique<THtJSONTokenizer>(s);
}

THtJSONTokenType THtJSONParser::NextNameValue()
{
    THtJSONTokenizer& tk = *Tokenizer;
    if (tk.Token.CType != jtIdent && tk.Token.CType != jtString)
        Fail("Name expected");
    Name.assign(tk.Token.Name);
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
class TJSONTreeReader {
public:
    TJSONTreeReader(THtXMLNode& root, UStringView json)
        : FRoot(root)
        , FParser(json)
    {
    }
    ~TJSONTreeReader()
    {
        for (THtXMLNode* child : FChildren)
            delete child;
    }

    void Run();

private:
    struct TFrame {
        THtXMLNode* Node;
        bool IsArray;
        size_t FirstChild;
        size_t FirstAttr;
    };

    THtJSONTokenizer& Tk() { return *FParser.Tokenizer; }
    // Opens the container at the current token; false for a scalar, which
    // becomes the node's value.
    bool Open(THtXMLNode* node);
    void Close();
    THtXMLNode* NewChild(THtXMLNode* parent, const THtName& tag);
    void AddMember(TFrame& frame, const THtName& name, UStringView value);
    // After an item: reads the comma or the closing bracket; true when another item follows.
    bool AfterItem(const TFrame& frame);

    THtXMLNode& FRoot;
    THtJSONParser FParser;
    TMemberNames FNames;
    std::vector<TFrame> FStack;
    std::vector<THtXMLNode*> FChildren;
    std::vector<THtAttribute> FAttrs;
};

THtXMLNode* TJSONTreeReader::NewChild(THtXMLNode* parent, const THtName& tag)
{
    auto child = std::make_unique<THtXMLNode>();
    child->FTag = tag;
    child->TagType = htIdent;
    child->FParent = parent;
    FChildren.push_back(child.get());
    return child.release();
}

void TJSONTreeReader::AddMember(TFrame& frame, const THtName& name, UStringView value)
{
    // An empty value is not recorded while the node has no attribute yet.
    if (value.empty() && FAttrs.size() == frame.FirstAttr)
        return;
    FAttrs.push_back(THtAttribute{name, UString(value)});
}

bool TJSONTreeReader::Open(THtXMLNode* node)
{
    THtJSONTokenizer& tk = Tk();
    THtJSONTokenType type = tk.Token.CType;
    node->FIsArray = type == jtArrayStart;
    if (IsScalar(type)) {
        node->SetValue(tk.Token.Name);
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
        node->FTag = isArray ? ArrayName() : ObjectName();
    FStack.push_back({node, isArray, FChildren.size(), FAttrs.size()});
    return true;
}

void TJSONTreeReader::Close()
{
    TFrame frame = FStack.back();
    FStack.pop_back();
    --FParser.Level;
    THtXMLNode* node = frame.Node;

    size_t attrCount = FAttrs.size() - frame.FirstAttr;
    if (attrCount > 0) {
        auto first = FAttrs.begin() + ptrdiff_t(frame.FirstAttr);
        // Sorted by name; of members with the same name the last one counts.
        std::stable_sort(first, FAttrs.end(),
            [](const THtAttribute& a, const THtAttribute& b) { return a.Name.View() < b.Name.View(); });
        std::unique_ptr<THtAttributes> attributes(node->CreateAttributes());
        attributes->List.reserve(attrCount);
        for (auto it = first; it != FAttrs.end(); ++it) {
            if (it + 1 != FAttrs.end() && it[1].Name == it->Name)
                continue;
            attributes->List.push_back(std::move(*it));
        }
        FAttrs.erase(first, FAttrs.end());
        node->TakeAttributes(attributes.release());
    }

    size_t childCount = FChildren.size() - frame.FirstChild;
    if (childCount > 0) {
        THtNodeList* list = node->Nodes();
        list->SetCapacity(int32_t(childCount));
        for (size_t i = frame.FirstChild; i < FChildren.size(); ++i)
            list->Add(FChildren[i]);
        FChildren.resize(frame.FirstChild);
    }
}

bool TJSONTreeReader::AfterItem(const TFrame& frame)
{
    THtJSONTokenizer& tk = Tk();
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

void TJSONTreeReader::Run()
{
    if (!FParser.Tokenizer || !Tk().NextNSToken())
        Fail("JSON is empty");
    THtJSONTokenizer& tk = Tk();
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
                    NewChild(frame.Node, ValueName())->FContent.assign(tk.Token.Name);
                } else if (type == jtObjectStart || type == jtArrayStart) {
                    THtXMLNode* child = NewChild(frame.Node, type == jtObjectStart ? ObjectName() : ArrayName());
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
                THtJSONTokenType value = FParser.NextNameValue();
                const THtName& name = FNames.Get(FParser.Name);
                if (value == jtObjectStart || value == jtArrayStart) {
                    THtXMLNode* child = NewChild(frame.Node, name);
                    Open(child);
                    continue;
                }
                AddMember(frame, name, tk.Token.Name);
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

void ReadJSONInto(THtXMLNode& Node, UStringView JSON)
{
    try {
        TJSONTreeReader reader(Node, JSON);
        reader.Run();
    } catch (...) {
        Node.ClearChildren();
        Node.TakeAttributes(nullptr);
        Node.FTag = THtName();
        Node.FContent.clear();
        Node.FIsArray = false;
        throw;
    }
}

} // namespace qb
