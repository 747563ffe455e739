#pragma once

// TCSSParser: reads style text into sections (rules), one per NextSection
// call, recording the at-rules that matter: media blocks, key frames, font
// faces, pages, imports and the character set.

#include <memory>
#include <vector>

#include "core/exception.h"
#include "core/object_list.h"
#include "css/css_section.h"
#include "css/css_tokenizer.h"

namespace qb {

QB_DECLARE_EXCEPTION(ECSSParserError, EHtException);

// One @import: the URL (or string) token and the media tokens after it.
struct TCSSImport {
    TCSSToken URL;
    TCSSTokens Media;
};
using TCSSImports = std::vector<TCSSImport>;

// An @font-face rule: the family it names and where its file is.
class TCSSCustomFont : public TObject {
public:
    UString Name;
    UString URL;
    UString UID;
};

class TCSSParser {
public:
    TCSSParser(UString s, bool ConvertNumbers);
    ~TCSSParser();
    TCSSParser(const TCSSParser&) = delete;
    TCSSParser& operator=(const TCSSParser&) = delete;

    // Reads the next rule into Section; false when nothing more was read.
    // The caller takes Section (TakeSection) or leaves it to the next call.
    bool NextSection();
    std::unique_ptr<TCSSSection> TakeSection() { return std::move(Section); }
    // All remaining tokens, without blanks and comments.
    TCSSTokens ParseValue();
    // Checks and normalises one declaration of ASection; false when it is to be dropped.
    static bool PrepareValue(TCSSValue& PS, TCSSSection* ASection);
    // Hands the media sets created while parsing to the caller.
    std::vector<std::unique_ptr<TCSSMediaSet>> TakeMediaSets() { return std::move(MediaSets); }

    std::unique_ptr<TCSSTokenizer> Tokenizer;
    TCSSTokens L; // the tokens of the selector or value being read
    int32_t CurrentAt = 0;
    TCSSMediaSet* CurrentMedias = nullptr;
    bool FConvertNumbers;
    std::unique_ptr<TCSSSection> Section;
    std::vector<UString> AtSelectors{u"default"};
    TCSSImports Imports;
    UString Charset;
    UString KeyFrameName;
    std::vector<std::unique_ptr<TCSSMediaSet>> MediaSets;

private:
    bool Next();
    // Skips tokens up to and including the next "}".
    void SkipRule();
    // Skips an at-rule: up to ";" or through its balanced block.
    void SkipAtRule();
    void ReadAtRule();
    void ReadMedia();
    void ReadDeclarations();
    void ReadDeclaration();
    // Skips what is left of a declaration: up to the ";", "}" or "-->" that
    // ends it outside nested blocks, which stays the current token.
    void SkipDeclarationRest();
    // Reads one selector chain, starting at the current token; false when the rule was abandoned.
    bool ReadSelector();
    void EndBlock();

    const TCSSToken& T() const { return Tokenizer->Token; }
};

} // namespace qb
