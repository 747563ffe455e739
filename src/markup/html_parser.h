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

    // --- The current item ---
    THTMLTokenType TagType() const { return FTagType; }
    // The tag of a start or end tag item; empty for other items.
    const THtName& Tag() const { return FTag; }
    // The item has no content to follow: a self-closed tag or a non-tag
    // item. The tree builder sets it for void elements.
    bool TagClosed() const { return FTagClosed; }
    void SetTagClosed(bool Value) { FTagClosed = Value; }
    // The item is an end tag.
    bool IsCloseTag() const { return FIsCloseTag; }
    // The offset of the item's last token in the text, from 0.
    int32_t StartPos() const { return FStartPos; }
    // The attributes of the current tag (none when it has none).
    const THtAttributes* Attributes() const { return FAttributes.get(); }
    // Hands over the attribute list of the current tag (none when it has none).
    std::unique_ptr<THtAttributes> ExtractAttributes() { return std::move(FAttributes); }
    // Whether an item has been read (and not run out).
    bool HasItem() const { return FHaveItem; }
    // The current item is text made only of white space.
    bool IsWhiteSpaceItem() const;
    // The text of the current text, comment, script, style, CDATA or
    // declaration item; valid until the next item.
    UStringView Value() const { return FValue; }
    // When set, the next NextItem gives the current item again: the node
    // that must not take it hands it to its parent this way.
    bool RepeatCurrent() const { return FRepeatCurrent; }
    void SetRepeatCurrent(bool Value) { FRepeatCurrent = Value; }

    // --- Settings, made before the first item ---
    bool XMLMode() const { return FXMLMode; }
    // Off by default: tag and attribute names are lowered.
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    // A meta element naming a charset is then not followed.
    bool IgnoreMetaEncoding() const { return FIgnoreMetaEncoding; }
    void SetIgnoreMetaEncoding(bool Value) { FIgnoreMetaEncoding = Value; }
    // The node parsed into: it bounds the implied-end walks and what a
    // change of encoding decodes again.
    THtmlNode* Root() const { return FRoot; }
    void SetRoot(THtmlNode* Value) { FRoot = Value; }
    // The root of the whole tree, which supplies the node classes.
    THtmlNode* GlobalRoot() const { return FGlobalRoot; }
    void SetGlobalRoot(THtmlNode* Value) { FGlobalRoot = Value; }

    // --- State of the parse ---
    THtmlEncoding Encoding() const { return FEncoding; }
    uint32_t Codepage() const { return FCodepage; }
    const THTMLTokenizer& Tokenizer() const { return *FTokenizer; }
    // Formatting elements closed too early by an end tag, to be reopened;
    // the tree builder keeps it.
    THtObjectList& IncorrectStack() { return FIncorrectStack; }

private:
    bool ReadAttributes();
    bool ReadAttributeTokens();
    void FinishAttributes();
    void ReadRawElementEnd();
    void AddAttribute(UStringView Name, UString&& Value, bool HasValue);
    THtName TagName(const THTMLToken& token) const;
    THtName AttributeName(UStringView Name) const;
    bool NextToken(bool AllowString) { return FTokenizer->NextToken(AllowString); }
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
    std::unique_ptr<THTMLTokenizer> FTokenizer;
    bool FXMLMode;
    bool FEncodingProcessed = false; // a meta element has fixed the encoding
    THTMLTokenType FTagType = htUnknown;
    THtName FTag;
    bool FTagClosed = false;
    bool FIsCloseTag = false;
    bool FRepeatCurrent = false;
    std::unique_ptr<THtAttributes> FAttributes;
    bool FCaseSensitive = false;
    THtmlNode* FRoot = nullptr;
    THtmlNode* FGlobalRoot = nullptr;
    THtmlEncoding FEncoding = heDefault;
    uint32_t FCodepage = 0;
    int32_t FStartPos = 0;
    // Names of XML mode, which stay out of the process-wide tables.
    std::unique_ptr<THtLocalNames> FTagList;
    std::unique_ptr<THtLocalNames> FAttrList;
    THtObjectList FIncorrectStack{false};
    bool FIgnoreMetaEncoding = false;
    std::vector<TPendingAttribute> FPending;
    UString FValueBuffer;
    UStringView FValue;
    bool FHaveItem = false;
};

} // namespace qb
