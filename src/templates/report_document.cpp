/*
 * Turns a stored template text into finished HTML in two stages. ProcessTemplate expands the
 * markers with the registered variables and the report context. RenderHTML then parses the
 * expanded text into the document itself and writes it back out. Variables live in a vector kept
 * sorted by name, ignoring ASCII case, and are searched by binary search. Script objects live in a
 * plain list searched in order. ReportObjects owns everything handed over with FreeAfterUse, and
 * every adapter the document makes, and frees them all when the document is destroyed. Templates
 * get their limits and their section loader only through PrepareTemplate and SetUp.
 */
#include "templates/report_document.h"

#include <algorithm>

#include "core/ascii_text.h"
#include "core/text_files.h"
#include "core/text_functions.h"
#include "markup/html_parser.h"
#include "markup/implied_end.h"
#include "markup/name_table.h"
#include "markup/xml_node.h"
#include "templates/data_adapter.h"
#include "templates/default_style.h"
#include "templates/report_elements.h"

namespace qb {

namespace {

// This is the ordering that keeps FVars sorted. It must agree with AsciiSameText, which confirms a
// match, or lower_bound would stop beside an entry that is equal apart from case.
bool LessIgnoringCase(UStringView a, UStringView b)
{
    return AsciiCompareText(a, b) < 0;
}

} // namespace

// The context starts as an empty node tagged "C" with one attribute, "defaultstyle". Parameters
// and computed values are added to it later.
THtReportDocument::THtReportDocument()
    : FReportContext(std::make_unique<THtXMLNode>(u"<C/>"))
{
    FReportContext->SetAttribute(u"defaultstyle", ReportDefaultStyle());
}

THtReportDocument::~THtReportDocument()
{
    // The name lists and the context are dropped first. ReportObjects, which owns the objects,
    // frees them last, so no list still points at a freed object while the rest is torn down.
    FVars.clear();
    FReportContext.reset();
    ReportScriptObjects.clear();
    ReportObjects.Clear();
}

std::unique_ptr<THtReportDocument> THtReportDocument::CreatefromString(UStringView AText)
{
    // The text is only stored here; markers and markup are processed by Render.
    auto document = std::make_unique<THtReportDocument>();
    document->Parse(AText);
    return document;
}

std::unique_ptr<THtReportDocument> THtReportDocument::CreatefromFile(UStringView FileName)
{
    auto document = std::make_unique<THtReportDocument>();
    document->Parse(ReadTextFile(FileName));
    return document;
}

THtNodeClass THtReportDocument::NodeClass() const
{
    return Class();
}

void THtReportDocument::Parse(UStringView html)
{
    // Nothing is checked here, so a malformed template is found only when the report renders.
    fText.assign(html);
}

void THtReportDocument::Own(TObject* AObject)
{
    // A null pointer is ignored. An object already held is not added again, so an object
    // registered twice is still freed once.
    if (AObject && ReportObjects.IndexOf(AObject) < 0)
        ReportObjects.Add(AObject);
}

void THtReportDocument::RegisterVariable(UStringView Name, THtNode* V, bool FreeAfterUse)
{
    if (FreeAfterUse)
        Own(V);
    // This is a binary search over the sorted FVars. For example, registering "Orders" and then
    // "ORDERS" finds the same entry and replaces its tree, and the entry keeps the spelling
    // "Orders".
    auto at = std::lower_bound(FVars.begin(), FVars.end(), Name,
        [](const TNamed& entry, UStringView name) { return LessIgnoringCase(entry.Name, name); });
    if (at != FVars.end() && AsciiSameText(at->Name, Name))
        at->Object = V;
    else
        FVars.insert(at, TNamed{UString(Name), V});
}

void THtReportDocument::RegisterVariable(UStringView Name, std::unique_ptr<THtXMLNode> V)
{
    // The document takes ownership here, so the call below passes false to avoid a second Own.
    Own(V.get());
    RegisterVariable(Name, V.release(), false);
}

THtNode* THtReportDocument::FindVariable(UStringView Name) const
{
    auto at = std::lower_bound(FVars.begin(), FVars.end(), Name,
        [](const TNamed& entry, UStringView name) { return LessIgnoringCase(entry.Name, name); });
    if (at != FVars.end() && AsciiSameText(at->Name, Name))
        return static_cast<THtNode*>(at->Object);
    return nullptr;
}

void THtReportDocument::RegisterScriptObject(UStringView Name, TObject* AObject, bool FreeAfterUse)
{
    // Entries are appended without a duplicate check. FindScriptObject returns the first entry
    // with a matching name, so a later object registered under the same name is never found.
    ReportScriptObjects.push_back(TNamed{UString(Name), AObject});
    if (FreeAfterUse)
        Own(AObject);
}

TObject* THtReportDocument::FindScriptObject(UStringView Name) const
{
    // The fixed names come first, so a variable or script object called "report" or "context" is
    // never returned. "adapter" is fixed only while SQLAdapter is set; otherwise the name falls
    // through to variables and then to script objects.
    if (AsciiSameText(Name, u"report"))
        return const_cast<THtReportDocument*>(this);
    if (AsciiSameText(Name, u"context"))
        return FReportContext.get();
    if (SQLAdapter && AsciiSameText(Name, u"adapter"))
        return SQLAdapter;
    if (THtNode* variable = FindVariable(Name))
        return variable;
    for (const TNamed& entry : ReportScriptObjects)
        if (AsciiSameText(entry.Name, Name))
            return entry.Object;
    return nullptr;
}

THtSQLAdapter* THtReportDocument::GetAdapter(UStringView AdapterName)
{
    if (AdapterName.empty())
        return SQLAdapter ? SQLAdapter : DefaultAdapter();
    THtAdapterClass adapterClass = FindAdapterClass(AdapterName);
    if (!adapterClass)
        return nullptr;
    // A named type makes a fresh adapter on every call. Each one is owned by the document and
    // attached to it, so two calls with the same name give two separate adapters.
    THtSQLAdapter* adapter = adapterClass();
    Own(adapter);
    adapter->Attach(*this);
    return adapter;
}

THtNodeClass THtReportDocument::GetElementClass(UStringView ATag, THtNode* ARoot)
{
    // For any root other than the document, the root chooses the class itself, and it is passed no
    // further root.
    if (ARoot && ARoot != this)
        return ARoot->GetElementClass(ATag, nullptr);
    // Other elements apply the parser's repair rules, so that the page is
    // written out with the structure HTML gives it ("<p>a<p>b" is two
    // paragraphs, not one inside the other).
    THtNodeClass registered = FindReportElementClass(ATag);
    return registered ? registered : THtRepairNode::Class();
}

UString THtReportDocument::ProcessTemplate(UStringView ATemplate)
{
    // The context is bound to "." after PrepareTemplate, so "." names the context even if a
    // registered variable has the same name.
    THtTemplate expander(ATemplate);
    PrepareTemplate(expander, true);
    expander.SetVariable(u".", FReportContext.get());
    expander.fOnGetVar = OnGetTemplateVar;
    return expander.Render();
}

void THtReportDocument::PrepareTemplate(THtTemplate& Expander, bool Variables)
{
    if (Variables)
        for (const TNamed& entry : FVars)
            Expander.SetVariable(entry.Name, static_cast<THtNode*>(entry.Object));
    // The section loader captures this document, so a prepared template must not be rendered after
    // the document is gone.
    Expander.fOnUpdateSection = [this](THtTemplate& Sender, UStringView SectionName) {
        LoadSection(Sender, SectionName);
    };
    SetUp(Expander);
}

void THtReportDocument::SetUp(THtTemplate& Expander) const
{
    Expander.IncludeFolder = TemplateFolder;
    Expander.MaxOutputLength = MaxOutputLength;
    Expander.MaxRenderSteps = MaxRenderSteps;
}

UString THtReportDocument::Render()
{
    // Report objects are computed before expansion, so the variables they register already exist
    // when the template's markers are resolved.
    CalcReportObjects();
    return RenderHTML(ProcessTemplate(fText));
}

UString THtReportDocument::RenderHTML(UString expanded)
{
    // The page of an earlier rendering gives way to the new one.
    ClearChildren();
    // The parser builds into the document itself: this node is both the root and the global root.
    THtmlParser HP(std::move(expanded), false);
    HP.SetRoot(this);
    HP.SetGlobalRoot(this);
    TFastString declarations(256);
    // Leading comments do not reach the page; the line break that follows
    // one goes with it, so that a document type on the next line is still
    // a leading declaration.
    bool more = HP.NextItem();
    // This loop skips only comments at the very start. A comment after the first declaration or
    // element is parsed into the page as usual.
    while (more && HP.TagType() == htComment) {
        more = HP.NextItem();
        if (more && HP.IsWhiteSpaceItem())
            more = HP.NextItem();
    }
    // Declarations such as "<!DOCTYPE html>" are held back and written before the page, each
    // followed by CR LF, so the leading declarations come out ahead of the markup.
    while (more && HP.TagType() == htCustom) {
        declarations.Add(u"<!").Add(HP.Value()).Add(u">\r\n");
        more = HP.NextItem();
        if (more && HP.IsWhiteSpaceItem())
            more = HP.NextItem();
    }
    if (more) {
        // The item that ended the loops has already been read. Repeating it hands it to
        // InternalParse as the first item, so it is not lost.
        HP.SetRepeatCurrent(true);
        InternalParse(HP);
    }

    // Only the first "report-objects" element found is removed. Its objects have already been
    // used, and it is not part of the finished page.
    if (THtNode* objects = FindNode(u"report-objects"))
        objects->Parent()->DeleteChild(objects);

    return declarations.AsString() + GetOuterHTML();
}

} // namespace qb
