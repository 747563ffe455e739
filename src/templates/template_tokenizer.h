#pragma once

// THtTemplateTokenizer: cuts a template text into markers ("{{name}}",
// "{{{name}}}"), runs of plain text, and raw blocks ("<script ...</script>",
// "<template-x ...</template-x>") whose markers are left unexpanded.

#include <cstdint>

#include "core/ustring.h"
#include "markup/string_parser.h"

namespace qb {

enum THtTemplateTokenKind : uint8_t { ttkVariable, ttkVarHTML, ttkText, ttkTemplate };

struct THtTemplateToken {
    THtTemplateTokenKind Kind = ttkText;
    // The marker's name, or the text of a text or raw-block token.
    UString Name;
    // Where the token starts and ends in the template, 0-based, end exclusive.
    int32_t StartPos = 0;
    int32_t EndPos = 0;
};

class THtTemplateTokenizer {
public:
    explicit THtTemplateTokenizer(UString ATemplate);

    // Reads the next token into Token; false (and Empty set) at the end.
    bool NextToken();

    TStringParser SP;
    THtTemplateToken Token;
    bool Empty = false;

private:
    void ReadMarker();
    void ReadRawBlock();
    void ReadText();
};

} // namespace qb
