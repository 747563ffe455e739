#pragma once

// THtJSONParser: reads members of JSON objects over a THtJSONTokenizer.
// ReadJSONInto builds the data-node tree of a JSON text (see xml_node.h for
// the shape of that tree).

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/ustring.h"
#include "markup/json_tokenizer.h"

namespace qb {

class THtXMLNode;

template<typename Char>
class TJSONParserT {
public:
    // The tokenizer is made only for a text that is not empty; s must
    // outlive the parser.
    explicit TJSONParserT(std::basic_string_view<Char> s);

    // The current token is a member's name: reads it, the colon and the
    // first token of the value. Returns jtIdent for a scalar (string, word
    // or true/false/null), jtNumber, jtObjectStart or jtArrayStart.
    THtJSONTokenType NextNameValue();
    // The part of NextNameValue after the name: the colon and the value's
    // first token, for a caller that took the name from the token itself.
    THtJSONTokenType NextValue();

    UString Name; // the member name read last
    std::unique_ptr<TJSONTokenizerT<Char>> Tokenizer;
    int32_t Level = 0; // containers being read
};

extern template class TJSONParserT<char16_t>;
extern template class TJSONParserT<char>;

using THtJSONParser = TJSONParserT<char16_t>;

// The deepest nesting of objects and arrays a JSON text may have.
constexpr int32_t kMaxJSONLevel = 1025;

// Reads the JSON text into Node, which must be empty. On failure raises
// EHtJSONParserException (or EConvertError "Incorrect number") and leaves
// Node as it was: whatever was built is freed.
void ReadJSONInto(THtXMLNode& Node, UStringView JSON);
// The same from UTF-8 bytes, without decoding the whole text first; the
// tree is the one the decoded text gives.
void ReadJSONInto(THtXMLNode& Node, std::string_view UTF8);

} // namespace qb
