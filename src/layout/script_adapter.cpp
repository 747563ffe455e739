/*
 * Runs a "form.Name" attribute handler as the document's host function Name and passes host-added
 * listeners on to their handler.
 */
#include "layout/script_adapter.h"

#include "core/ascii_text.h"
#include "layout/document.h"
#include "layout/element.h"

namespace qb {

UString FormHandlerName(UStringView Script)
{
    UStringView s = TrimBlanks(Script);
    // Text without the "form." prefix gives an empty name, which Run ignores; blanks around the
    // name are trimmed, so " form. Save " gives "Save".
    if (!AsciiStartsText(s, u"form."))
        return {};
    return UString(TrimBlanks(s.substr(5)));
}

void THtScriptAdapter::Run(TElement& Element, UStringView /*Event*/, UStringView Script)
{
    UString name = FormHandlerName(Script);
    if (!name.empty() && Element.Document)
        Element.Document->RunHostFunction(name, Element);
}

void THtScriptAdapter::RunFunction(TElement& Element, IHtEventHandler& Handler, UStringView Event)
{
    Handler.RunFunction(&Element, Event);
}

} // namespace qb
