/*
 * Maps lower-cased tag names to node classes through a dictionary of containers, with extra slots
 * for "*" and the empty tag and a one-entry cache of the last lookup.
 */
#include "markup/element_classes.h"

#include "markup/html_node.h"
#include "markup/name_table.h"

namespace qb {

TElementClasses::TElementClasses()
    : THtObjectDictionary(127, true, ObjectName<THtElementClassContainer, &THtElementClassContainer::Tag>)
    , DefaultClass(THtmlNode::Class())
{
}

void TElementClasses::RegisterClass(UStringView Tag, THtNodeClass Class)
{
    UString tag = AsciiLower(Tag);
    if (tag == u"*")
        Asterisk = Class;
    else if (tag.empty())
        Empty = Class;
    auto* container = new THtElementClassContainer(tag, Class);
    AddObject(container);
    // A new registration may change an answer that is already cached, so the cache is dropped.
    CachedClass = nullptr;
}

THtNodeClass TElementClasses::GetElementClass(UStringView Tag)
{
    if (Tag.empty())
        return Empty ? Empty : DefaultClass;
    // A hit needs the identical text, so "DIV" after "div" goes to the dictionary again.
    if (CachedClass && CachedTag == Tag)
        return CachedClass;
    THtNodeClass result;
    TObject* found;
    bool hit = HasAsciiUpper(Tag) ? Find(AsciiLower(Tag), found) : Find(Tag, found);
    if (hit)
        result = static_cast<THtElementClassContainer*>(found)->ElementClass;
    else
        result = Asterisk ? Asterisk : DefaultClass;
    CachedTag.assign(Tag);
    CachedClass = result;
    return result;
}

} // namespace qb
