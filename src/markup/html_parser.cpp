#include "markup/html_parser.h"

#include <algorithm>
#include <string>

#include "core/ansi_codepage.h"
#include "core/ascii_text.h"
#include "markup/html_node.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// The byte-order mark of UTF-8 read as ANSI text: as Windows-1251 (where the
// format comes from) and as Windows-1252 (this system's ANSI code page).
bool StartsWithMisreadBom(const UString& s)
{
    if (s.size() <= 3)
        return false;
    return (s[0] == 0x043F && s[1] == 0x00BB && s[2] == 0x0457) || (s[0] == 0x00EF && s[1] == 0x00BB && s[2] == 0x00BF);
}

bool IsSkippable(THTMLTokenType type)
{
    return type == htSpace || type == htComment || type == htDirective;
}

// Whether every character of text has a byte in the ANSI code page, so
// that the bytes it was decoded from can be recovered.
bool IsAnsiText(UStringView text)
{
    for (char16_t c : text) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            continue;
        if (EncodeAnsi(UStringView(&c, 1)) == "?")
            return false;
    }
    return true;
}

bool HasNonAscii(UStringView text)
{
    for (char16_t c : text)
        if (c >= 0x80)
            return true;
    return false;
}

} // namespace

THtmlParser::THtmlParser(UString s, bool AXMLMode)
    : FXMLMode(AXMLMode)
{
    bool misreadBom = StartsWithMisreadBom(s);
    FTokenizer = std::make_unique<THTMLTokenizer>(std::move(s), AXMLMode);
    if (FXMLMode) {
        FTagList = std::make_unique<THtLocalNames>(THtNameKind::Tag, kMaxInternedTagLength, 8192);
        FAttrList = std::make_unique<THtLocalNames>(THtNameKind::Attribute, kMaxInternedAttributeLength, 8192);
        FTokenizer->TagList = FTagList.get();
    }
    TStringParser& sp = FTokenizer->SP;
    if (misreadBom && sp.P() == sp.Text().data()) {
        sp.Skip(3);
        ChangeEncoding(heUTF8, 0);
    } else if (sp.Current() == 0xFEFF) {
        sp.Skip(1);
    }
    FTokenizer->SP.SkipBlanks();
}

THtmlParser::THtmlParser(THtmlText Text, bool AXMLMode)
    : THtmlParser(std::move(Text.Text), AXMLMode)
{
    if (Text.Encoding != heDefault) {
        FEncoding = Text.Encoding;
        FCodepage = Text.Codepage;
    }
}

THtmlParser::~THtmlParser() = default;

bool THtmlParser::IsWhiteSpaceItem() const
{
    if (FTagType != htString && FTagType != htSpace)
        return false;
    for (char16_t c : FValue)
        if (c > u' ')
            return false;
    return true;
}

THtName THtmlParser::TagName(const THTMLToken& token) const
{
    UStringView name = token.Name;
    if (FXMLMode) {
        if (FCaseSensitive || !HasAsciiUpper(name))
            return FTagList->Intern(name.data(), name.size());
        UString lower = AsciiLower(name);
        return FTagList->Intern(lower.data(), lower.size());
    }
    const THtStringRec* rec = token.Interned ? token.Interned : InternName(THtNameKind::Tag, name);
    if (rec) {
        if (FCaseSensitive)
            return THtName(rec);
        if (rec->Lower)
            return THtName(rec->Lower);
    }
    if (FCaseSensitive || !HasAsciiUpper(name))
        return THtName::Tag(name);
    return THtName::Tag(AsciiLower(name));
}

THtName THtmlParser::AttributeName(UStringView name) const
{
    // Names with "{" are template placeholders and keep their case.
    bool keepCase = FCaseSensitive || name.find(u'{') != UStringView::npos;
    if (FXMLMode) {
        if (keepCase || !HasAsciiUpper(name))
            return FAttrList->Intern(name.data(), name.size());
        UString lower = AsciiLower(name);
        return FAttrList->Intern(lower.data(), lower.size());
    }
    if (const THtStringRec* rec = InternName(THtNameKind::Attribute, name)) {
        if (keepCase)
            return THtName(rec);
        if (rec->Lower)
            return THtName(rec->Lower);
    }
    if (keepCase || !HasAsciiUpper(name))
        return THtName::Counted(name, THtNameKind::Attribute);
    return THtName::Counted(AsciiLower(name), THtNameKind::Attribute);
}

void THtmlParser::ValueExpected(UStringView name, const THTMLToken& token)
{
    const UString& text = FTokenizer->SP.Text();
    size_t at = size_t(token.StartPos - FTokenizer->BaseOffset());
    at = std::min(at, text.size());
    size_t end = std::min(size_t(token.EndPos - FTokenizer->BaseOffset()), text.size());
    int32_t line = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    std::string message = "Attribute ";
    AppendUTF8(message, name);
    message += " value expected but ";
    AppendUTF8(message, UStringView(text).substr(at, end > at ? end - at : 0));
    message += " found. Line " + std::to_string(line) + " position " + std::to_string(at - lineStart + 1);
    throw EHtmlParserException(message);
}

bool THtmlParser::NextItem()
{
    if (FRepeatCurrent) {
        FRepeatCurrent = false;
        return FHaveItem;
    }
    FHaveItem = false;
    if (!NextToken(true))
        return false;
    if (FAttributes)
        FAttributes->Clear();
    FTag = THtName();
    FTagClosed = false;
    FIsCloseTag = false;
    FValue = UStringView();
    for (;;) {
        const THTMLToken& token = FTokenizer->Token;
        switch (token.CType) {
        case htString:
        case htScript:
        case htStyle:
        case htComment:
        case htDirective:
        case htCData:
        case htCustom:
            FTagType = token.CType;
            FValue = token.Name;
            FTagClosed = true;
            FStartPos = token.StartPos;
            FHaveItem = true;
            return true;
        case htTagStart:
            if (!NextToken(false))
                return false;
            if (FTokenizer->Token.CType == htTagClose) {
                FIsCloseTag = true;
                if (!NextToken(false))
                    return false;
            }
            if (FTokenizer->Token.CType != htIdent) {
                if (FIsCloseTag) {
                    // "</>", "</ p>": a malformed end tag disappears up to its
                    // ">", and the item after it is no end tag.
                    FIsCloseTag = false;
                    while (FTokenizer->Token.CType != htTagEnd)
                        if (!NextToken(false))
                            return false;
                    if (!NextToken(true))
                        return false;
                }
                continue; // "<>" and the like make no item
            }
            FTag = TagName(FTokenizer->Token);
            FTagType = htIdent;
            if (!ReadAttributes())
                return false;
            if (!FXMLMode && !FTagClosed && !FIsCloseTag
                && (FTag.TagId() == THtTagId::Script || FTag.TagId() == THtTagId::Style))
                ReadRawElementEnd();
            if (!FIgnoreMetaEncoding && !FEncodingProcessed && !FIsCloseTag && FTag.TagId() == THtTagId::Meta && FAttributes
                && FAttributes->Count() > 0)
                CheckMetaEncoding();
            FStartPos = FTokenizer->Token.StartPos;
            FHaveItem = true;
            return true;
        default:
            if (!NextToken(true))
                return false;
        }
    }
}

void THtmlParser::AddAttribute(UStringView Name, UString&& Value, bool HasValue)
{
    FPending.push_back({AttributeName(Name), std::move(Value), HasValue});
}

bool THtmlParser::ReadAttributes()
{
    FPending.clear();
    if (!ReadAttributeTokens())
        return false;
    FinishAttributes();
    return true;
}

// Files the attributes of the tag: of a name given with a value the first
// occurrence wins, while a bare name (its value being the name) replaces an
// earlier value. A tag with many attributes is sorted once rather than
// inserted into one by one.
void THtmlParser::FinishAttributes()
{
    if (FPending.empty())
        return;
    if (!FAttributes)
        FAttributes = std::make_unique<THtAttributes>(FCaseSensitive);
    THtAttributes& attributes = *FAttributes;
    // The list is kept by the node as it is: room for what the tag has, no
    // more (a page's tags mostly have one or two).
    attributes.List.reserve(attributes.List.size() + FPending.size());
    if (FPending.size() <= 8) {
        for (TPendingAttribute& a : FPending) {
            if (a.HasValue) {
                attributes.AddFirst(std::move(a.Name), std::move(a.Value));
            } else {
                UString value(a.Name.View());
                attributes.Put(std::move(a.Name), std::move(value));
            }
        }
        FPending.clear();
        return;
    }
    std::stable_sort(FPending.begin(), FPending.end(), [&](const TPendingAttribute& x, const TPendingAttribute& y) {
        return attributes.CompareNames(x.Name.View(), y.Name.View()) < 0;
    });
    for (size_t i = 0; i < FPending.size();) {
        size_t j = i;
        bool present = false;
        UString value;
        for (; j < FPending.size() && attributes.CompareNames(FPending[i].Name.View(), FPending[j].Name.View()) == 0; ++j) {
            if (!FPending[j].HasValue) {
                value.assign(FPending[j].Name.View());
                present = true;
            } else if (!present) {
                value = std::move(FPending[j].Value);
                present = true;
            }
        }
        attributes.List.push_back({std::move(FPending[i].Name), std::move(value)});
        i = j;
    }
    FPending.clear();
}

bool THtmlParser::ReadAttributeTokens()
{
    THTMLTokenizer& tk = *FTokenizer;
    const THTMLToken& token = tk.Token;
    bool again = false; // the current token is the next token of the tag
    UString name, value;
    for (;;) {
        if (!again && !NextToken(false))
            return false; // a tag cut off by the end of the text is dropped
        again = false;
        switch (token.CType) {
        case htIdent: {
            if (FIsCloseTag)
                break;
            name.assign(token.Name);
            bool more;
            do
                more = NextToken(false);
            while (more && IsSkippable(token.CType));
            if (!more)
                return false;
            if (token.CType != htEq) {
                AddAttribute(name, UString(), false);
                again = true;
                break;
            }
            if (!NextToken(true))
                return false;
            if (FXMLMode && token.CType != htString)
                ValueExpected(name, token);
            if (token.CType == htTagClose) {
                AddAttribute(name, UString(u"/"), true);
                break;
            }
            while (IsSkippable(token.CType))
                if (!NextToken(true))
                    return false;
            if (token.CType != htIdent && token.CType != htString) {
                again = true; // no value: the attribute is dropped
                break;
            }
            value.assign(token.Name);
            if (token.CType == htIdent) {
                // An unquoted value runs up to white space or the end of the tag.
                for (;;) {
                    if (!NextToken(false))
                        return false;
                    THTMLTokenType type = token.CType;
                    if (type == htSpace)
                        break;
                    if (type == htTagEnd || type == htScript || type == htStyle || type == htTagStart) {
                        again = true;
                        break;
                    }
                    if (type == htTagClose)
                        value += u'/';
                    else if (type == htEq)
                        value += u'=';
                    else
                        value += token.Name;
                }
            }
            AddAttribute(name, std::move(value), true);
            value = UString();
            break;
        }
        case htTagStart:
            // A "<" inside a tag begins the next item.
            tk.StepBack();
            return true;
        case htTagEnd:
            return true;
        case htTagClose:
            FTagClosed = true;
            break;
        case htScript:
        case htStyle:
            if (!FTagClosed) {
                FValueBuffer.assign(token.Name);
                FValue = FValueBuffer;
                FTagType = token.CType;
            }
            return true;
        default:
            break;
        }
    }
}

// After a script or style start tag: the body was read with the tag; the
// end tag is read up to its ">".
void THtmlParser::ReadRawElementEnd()
{
    FTagClosed = true;
    if (FTagType == htIdent) {
        // No body token met: the element ended with the text.
        FTagType = FTag.TagId() == THtTagId::Script ? htScript : htStyle;
    }
    const THTMLToken& token = FTokenizer->Token;
    bool appended = false;
    while (NextToken(true)) {
        if (token.CType == htIdent && AsciiSameText(token.Name, FTag.View()))
            break;
        if (token.CType == htString || token.CType == htStyle || token.CType == htScript || token.CType == htCData) {
            if (!appended) {
                FValueBuffer.assign(FValue);
                appended = true;
            }
            FValueBuffer.append(token.Name);
            FValue = FValueBuffer;
        }
    }
    while (!FTokenizer->Empty && token.CType != htTagEnd && token.CType != htScript && token.CType != htStyle)
        if (!NextToken(false))
            break;
}

// --- Encodings ---

void THtmlParser::CheckMetaEncoding()
{
    UString charset;
    if (AsciiSameText(FAttributes->GetAttribute(u"http-equiv"), u"content-type"))
        charset = AsciiLower(FAttributes->GetAttribute(u"content"));
    if (charset.empty())
        charset = AsciiLower(FAttributes->GetAttribute(u"charset"));
    if (charset.empty())
        return;
    FEncodingProcessed = true;
    if (charset.find(u"utf-8") != UString::npos) {
        ChangeEncoding(heUTF8, 0);
        return;
    }
    uint32_t codepage = qb::CharsettoCodepage(charset);
    if (codepage == 0 || FEncoding != heDefault)
        return;
    TStringParser& sp = FTokenizer->SP;
    UStringView rest(sp.P(), size_t(sp.PEnd() - sp.P()));
    if (codepage != 1252) {
        // What was parsed before the meta element is decoded again even
        // when the text after it is plain ASCII.
        if (HasNonAscii(rest) && IsAnsiText(rest))
            Redecode(EncodeAnsi(rest), heANSI, codepage);
        RedecodeTree(heANSI, codepage);
    }
    FEncoding = heANSI;
    FCodepage = codepage;
}

void THtmlParser::ChangeEncoding(THtmlEncoding NewEncoding, uint32_t)
{
    if (NewEncoding != heUTF8 || FEncoding == heUTF8)
        return;
    TStringParser& sp = FTokenizer->SP;
    UStringView rest(sp.P(), size_t(sp.PEnd() - sp.P()));
    // Only text that came from bytes in the ANSI code page can be decoded
    // again, and ASCII text reads the same either way.
    if (FEncoding == heUTF16 || (FEncoding == heANSI && FCodepage != 0 && FCodepage != 1252)) {
        FEncoding = heUTF8;
        return;
    }
    if (HasNonAscii(rest) && IsAnsiText(rest)) {
        std::string bytes = EncodeAnsi(rest);
        if (IsUTF8Text(bytes))
            Redecode(bytes, heUTF8, 0);
    }
    // What was parsed before the meta element is decoded again even when
    // the text after it is plain ASCII (each text only when it is UTF-8).
    RedecodeTree(heUTF8, 0);
    FEncoding = heUTF8;
}

void THtmlParser::Redecode(const std::string& bytes, THtmlEncoding encoding, uint32_t codepage)
{
    TStringParser& sp = FTokenizer->SP;
    int32_t offset = FTokenizer->BaseOffset() + int32_t(sp.P() - sp.Text().data());
    UString text = encoding == heUTF8 ? FromUTF8(bytes) : DecodeCodepage(bytes, codepage);
    FTokenizer->Restart(std::move(text), offset);
}

void THtmlParser::RedecodeTree(THtmlEncoding encoding, uint32_t codepage)
{
    if (!FRoot)
        return;
    auto convert = [&](UString& s) {
        if (s.empty() || !IsAnsiText(s))
            return;
        bool high = false;
        for (char16_t c : s)
            high |= c >= 0x80;
        if (!high)
            return;
        std::string bytes = EncodeAnsi(s);
        if (encoding == heUTF8) {
            UString decoded = FromUTF8(bytes);
            if (ToUTF8(decoded) == bytes) // only text that is well-formed UTF-8
                s = std::move(decoded);
        } else {
            s = DecodeCodepage(bytes, codepage);
        }
    };
    WalkTree(
        FRoot,
        [&](THtNode* node) {
            if (!node->Content().empty()) {
                UString content = node->Content();
                convert(content);
                if (content != node->Content())
                    node->SetContent(std::move(content));
            }
            if (THtAttributes* attributes = node->Attributes())
                for (THtAttribute& a : attributes->List)
                    convert(a.Value);
            return true;
        },
        [](THtNode*) {});
}

} // namespace qb
