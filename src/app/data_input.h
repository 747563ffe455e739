#pragma once

// Reading the data files of the json, xml and path commands.

#include <memory>
#include <string>
#include <string_view>

#include "app/command_input.h"
#include "markup/xml_node.h"

namespace qb::app {

// JSON bytes read into data nodes: UTF-8, or UTF-16 after its byte-order
// mark; a UTF-8 byte-order mark is dropped.
std::unique_ptr<THtXMLNode> ReadJSONBytes(std::string_view bytes);

// XML bytes read into data nodes: a byte-order mark decides the encoding;
// without one, bytes that are valid UTF-8 are read as UTF-8 and others as
// ANSI text (whose XML declaration may still name UTF-8).
std::unique_ptr<THtXMLNode> ReadXMLBytes(std::string_view bytes);

// JSON or XML bytes, told apart by the first non-blank character ("<" for XML).
std::unique_ptr<THtXMLNode> ReadDataBytes(std::string_view bytes);

// Writes text as UTF-8 followed by a line break.
void WriteLine(std::ostream& out, UStringView text);

} // namespace qb::app
