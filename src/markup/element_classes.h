#pragma once

// The registry that maps tag names to node classes. A tree's root consults
// its registry in GetElementClass, so every node the parser makes for that
// tree is of the class registered for its tag.

#include "core/string_dictionary.h"
#include "markup/node.h"

namespace qb {

class THtElementClassContainer : public TObject {
public:
    THtElementClassContainer(UStringView ATag, THtNodeClass AElementClass)
        : Tag(ATag)
        , ElementClass(AElementClass)
    {
    }
    UString Tag; // lower case
    THtNodeClass ElementClass;
};

class TElementClasses : public THtObjectDictionary {
public:
    TElementClasses();

    // Registers Class for Tag (lower-cased); "*" sets the class of tags
    // without an entry and "" the class of text nodes.
    void RegisterClass(UStringView Tag, THtNodeClass Class);

    // The class for Tag: the text class for the empty tag, else the entry
    // for Tag ignoring ASCII case, else Asterisk, else DefaultClass. The last
    // answer is cached, so lookups in one registry must stay on one thread.
    THtNodeClass GetElementClass(UStringView Tag);

    THtNodeClass Asterisk = nullptr;
    THtNodeClass Empty = nullptr; // none: DefaultClass
    THtNodeClass DefaultClass;
    UString CachedTag;
    THtNodeClass CachedClass = nullptr;
};

} // namespace qb
