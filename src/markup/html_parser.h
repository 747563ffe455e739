#pragma once

// THtmlParser: assembles tokens into items, one per NextItem call: a start
// or end tag with its attributes, a run of text, a comment, a script or
// style block, a directive, a CDATA section or a declaration. It also
// repairs the text's encoding when a meta element names one.
//
// THtmlNode::InternalParse turns the items into a tree.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/object_list.h"
#include "core/ustring.h"
#include "markup/attributes.h"
#include "markup/html_encoding.h"
#include "markup/html_tokenizer.h"
#include "markup/local_names.h"
#include "markup/markup_errors.h"

namespace qb {

class THtmlNode;

class THtmlParser {
public:
    // Parses s; in XML mode tags must be well formed and attribute values quoted.
    THtmlParser(UString s, bool AXMLMode);
    // Parses text decoded from bytes, which says how it was decoded, so that
    // a meta element does not decode it a second time.
    explicit THtmlParser(THtmlText Text, bool AXMLMode = false);
    ~THtmlParser();
    THtmlParser(const THtmlParser&) = delete;
    THtmlParser& operator=(const THtmlParser&) = delete;

    // Reads the next item; false when there is none (the text ended, or a
    // tag was cut off by its end).
    bool NextItem();

    // Switches the rest of the text (and what was parsed under Root) to
    // UTF-8 when its bytes in the ANSI code page are UTF-8.
    void ChangeEncoding(THtmlEncoding NewEncoding, uint32_t NewCodePage);
    static uint32_t CharsettoCodepage(UStringView ACharset) { return qb::CharsettoCodepage(ACharset); }
    static THtmlEncoding GetFileEncoding(const std::string& AFileName, uint32_t& ACodePage)
    {
        return qb::GetFileEncoding(AFileName, ACodePage);
    }

    // Hands over the attribute list of the current tag (none when it has none).
    std::unique_ptr<THtAttributes> ExtractAttributes() { return std::move(Attributes); }
    // Whether an item has been read (and not run out).
    bool HasItem() const { return FHaveItem; }
    // The current item is text made only of white space.
    bool IsWhiteSpaceItem() const;
    // The text of the current text, comment, script, style, CDATA or
    // declaration item; valid until the next item.
    UStringView Value() const { return FValue; }

    std::unique_ptr<THTMLTokenizer> Tokenizer;
    bool XMLMode;
    bool FEncodingProcessed = false;
    THTMLTokenType TagType = htUnknown; // of the current item
    THtName Tag;                        // of the current tag item, empty otherwise
    bool TagClosed = false;
    bool IsCloseTag = false;
    bool RepeatCurrent = false;
    std::unique_ptr<THtAttributes> Attributes;
    bool CaseSensitive = false;
    THtmlNode* Root = nullptr;       // bounds the implied-end walks; re-decoded with the text
    THtmlNode* GlobalRoot = nullptr; // supplies the node classes
    THtmlEncoding Encoding = heDefault;
    uint32_t Codepage = 0;
    int32_t StartPos = 0;
    std::unique_ptr<THtLocalNames> TagList;
    std::unique_ptr<THtLocalNames> AttrList;
    // Formatting elements closed too early by an end tag, to be reopened.
    THtObjectList IncorrectStack{false};
    bool IgnoreMetaEncoding = false;

private:
    bool ReadAttributes();
    bool ReadAttributeTokens();
    void FinishAttributes();
    void ReadRawElementEnd();
    void AddAttribute(UStringView Name, UString&& Value, bool HasValue);
    THtName TagName(const THTMLToken& token) const;
    THtName AttributeName(UStringView Name) const;
    bool NextToken(bool AllowString) { return Tokenizer->NextToken(AllowString); }
    void CheckMetaEncoding();
    void Redecode(const std::string& bytes, THtmlEncoding encoding, uint32_t codepage);
    void RedecodeTree(THtmlEncoding encoding, uint32_t codepage);
    [[noreturn]] void ValueExpected(UStringView name, const THTMLToken& token);

    // The attributes of the tag being read, in the order met.
    struct TPendingAttribute {
        THtName Name;
        UString Value;
        bool HasValue;
    };
    std::vector<TPendingAttribute> FPending;
    UString FValueBuffer;
    UStringView FValue;
    bool FHaveItem = false;
};

} // namespace qb
