#pragma once

// THtScriptAdapter: the hook a script engine would fill. This base adapter
// is inert on purpose: scripts of a page are collected (and dropped), never
// fetched nor run. The only handler it runs is an attribute handler written
// "form.Name", and only when the document's host registered a function
// under exactly that Name (RegisterHostFunction); nothing is looked up by
// name anywhere else.

#include <memory>

#include "core/ustring.h"

namespace qb {

class IHtEventHandler;
class THtDocument;
class TElement;

class THtScriptAdapter {
public:
    virtual ~THtScriptAdapter() = default;

    // A page's script: its text, or the address of its source. Ignored.
    virtual void AddScript(UStringView /*Script*/, UStringView /*ScriptType*/) {}
    virtual void Compile() {}
    virtual void Clear() {}
    virtual void OnLoad(THtDocument& /*ADocument*/) {}
    // Runs the text of an "on..." attribute for Event on Element: only a
    // "form." handler naming a registered host function does anything.
    virtual void Run(TElement& Element, UStringView Event, UStringView Script);
    // Runs a listener the host added to the element (AddEventListener):
    // host code, not page code.
    virtual void RunFunction(TElement& Element, IHtEventHandler& Handler, UStringView Event);
};

// The host function a "form." handler names; empty when the text is no
// such handler.
UString FormHandlerName(UStringView Script);

} // namespace qb
