/*
 * Test helpers that search a parsed node tree and split CSS text into owned sections. Both
 * searches walk the whole tree with WalkTree and keep the first node that matches; ParseSections
 * moves each parsed section into the returned vector.
 */
#include "css_test_helpers.h"

#include "markup/tree_walk.h"

namespace qb::test {

TStyledHTMLNode* FindElement(THtNode* root, UStringView tag, UStringView id)
{
    TStyledHTMLNode* found = nullptr;
    WalkTree(
        root,
        [&](THtNode* n) {
            // Only identifier-tagged nodes count, and an empty id accepts any id; the !found test
            // keeps the first match even if the walk goes on.
            if (!found && n->TagType == htIdent && n->Tag() == tag && (id.empty() || n->GetAttribute(u"id") == id))
                found = static_cast<TStyledHTMLNode*>(n);
            return !found;
        },
        [](THtNode*) {});
    return found;
}

TStyledHTMLNode* ElementById(THtNode* root, UStringView id)
{
    TStyledHTMLNode* found = nullptr;
    WalkTree(root, [&](THtNode* n) {
        if (!found && n->GetAttribute(u"id") == id)
            found = static_cast<TStyledHTMLNode*>(n);
        return !found;
    }, [](THtNode*) {});
    return found;
}

std::vector<std::unique_ptr<TCSSSection>> ParseSections(std::string_view css)
{
    std::vector<std::unique_ptr<TCSSSection>> sections;
    TCSSParser parser(FromUTF8(css), true);
    // NextSection can succeed without leaving a Section, so only present sections are taken.
    while (parser.NextSection())
        if (parser.Section)
            sections.push_back(parser.TakeSection());
    return sections;
}

} // namespace qb::test
