// Parses arbitrary bytes as HTML (detecting their encoding) or as XML, then
// writes, prints and walks the tree, checking that its links hold together.
// The first byte chooses the mode.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "markup/html_page.h"
#include "markup/html_parser.h"
#include "markup/implied_end.h"
#include "markup/node_list.h"
#include "markup/tree_printer.h"

namespace {

// Every child's parent is its parent and every sibling link points at the next child.
void CheckLinks(qb::THtNode* root)
{
    for (qb::THtNode* node = root; node; node = node->NextNode()) {
        qb::THtNodeList* children = node->ChildNodeList();
        if (!children)
            continue;
        for (int32_t i = 0; i < children->Count(); ++i) {
            qb::THtNode* child = children->GetNode(i);
            if (child->Parent() != node)
                std::abort();
            if (child->NextSibling() != (i + 1 < children->Count() ? children->GetNode(i + 1) : nullptr))
                std::abort();
        }
    }
}

void Exercise(qb::THtmlNode* root)
{
    CheckLinks(root);
    qb::PrintHtmlTree(root);
    qb::UString html = root->GetInnerHTML();
    root->FormattedHTML(2);
    root->GetInnerText();
    qb::TFastString text;
    root->FastInnerText(text);
    // The written HTML parses again.
    qb::THtRepairNode again;
    again.Parse(html);
    CheckLinks(&again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    uint8_t mode = data[0];
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode & 1) {
        qb::THtmlNode root;
        qb::THtmlParser HP(qb::DecodeHtmlBytes(bytes), true);
        HP.SetCaseSensitive(mode & 2);
        HP.SetRoot(&root);
        HP.SetGlobalRoot(&root);
        try {
            root.InternalParse(HP);
        } catch (const qb::EHtmlParserException&) {
            // malformed XML is reported, and the partial tree stays usable
        }
        Exercise(&root);
    } else {
        qb::THtmlPage page = qb::ParseHtmlBytes(bytes);
        Exercise(page.Root.get());
        if (page.Root->Count() > 0) {
            auto* first = static_cast<qb::THtmlNode*>(page.Root->ChildNodes(0));
            first->SetInnerHTML(qb::UString(bytes.begin(), bytes.end()).substr(0, 256));
            CheckLinks(page.Root.get());
        }
    }
    return 0;
}
