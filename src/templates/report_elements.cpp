/*
 * Keeps one process-wide registry that maps report tags to node classes. It is built on first use
 * with "datapacket" and three tags served by the generic report element, and a mutex guards both
 * registration and lookup. On output, THtReportElement replaces its own markup with whatever
 * WriteReportHTML writes, by default a comment naming the tag.
 */
#include "templates/report_elements.h"

#include <mutex>

#include "markup/element_classes.h"
#include "templates/datapacket_element.h"

namespace qb {

namespace {

class TReportClasses {
public:
    TReportClasses()
    {
        FClasses.RegisterClass(u"datapacket", TDatapacketElement::Class());
        for (UStringView tag : {u"chart", u"barcode", u"qrcode"})
            FClasses.RegisterClass(tag, THtReportElement::Class());
    }

    void Register(UStringView Tag, THtNodeClass Class)
    {
        std::lock_guard<std::mutex> guard(FLock);
        FClasses.RegisterClass(Tag, Class);
    }

    // The registry caches its last answer, so lookups take the lock too.
    THtNodeClass Find(UStringView Tag)
    {
        std::lock_guard<std::mutex> guard(FLock);
        THtNodeClass found = FClasses.GetElementClass(Tag);
        // The registry answers unknown tags with its default class; that is turned into nullptr so
        // callers can tell an unregistered tag apart.
        return found == FClasses.DefaultClass ? nullptr : found;
    }

private:
    std::mutex FLock;
    TElementClasses FClasses;
};

TReportClasses& Classes()
{
    // Built on the first call; C++ runs this initialization once even with concurrent callers.
    static TReportClasses classes;
    return classes;
}

} // namespace

THtNodeClass THtReportElement::NodeClass() const
{
    return Class();
}

bool THtReportElement::WriteHTMLOpen(TFastString& FS)
{
    WriteReportHTML(FS);
    return false;
}

void THtReportElement::WriteHTMLClose(TFastString&) {}

void THtReportElement::WriteReportHTML(TFastString& FS)
{
    FS.Add(u"<!-- report element \"").Add(Tag().View()).Add(u"\" is not available -->");
}

THtNodeClass FindReportElementClass(UStringView Tag)
{
    // An empty tag is answered without touching, or building, the registry.
    if (Tag.empty())
        return nullptr;
    return Classes().Find(Tag);
}

void RegisterReportElementClass(UStringView Tag, THtNodeClass Class)
{
    Classes().Register(Tag, Class);
}

} // namespace qb
