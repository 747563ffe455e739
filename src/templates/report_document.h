#pragma once

// THtReportDocument: turns a report template (HTML with template markers and
// report-only elements) and registered data trees into finished HTML.
//
// Render computes the report objects (the "object" children of a
// "report-objects" element: data loaded through adapters, values of
// expressions, scripts), expands the template with the document's variables
// and the report context, parses the expanded text into the document
// itself, removes the first "report-objects" element and writes the page
// out; report elements (see report_elements.h) write their generated HTML
// in that last step.
//
// The document frees, when it is destroyed, every tree registered with
// FreeAfterUse, every adapter it made and every packet it loaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/object_list.h"
#include "core/ustring.h"
#include "markup/html_node.h"
#include "templates/template.h"

namespace qb {

class THtReportDocument;
class THtSQLAdapter;
class THtXMLNode;

// Asked for a report parameter by its name; true means Value is its value.
using THtGetReportParamEvent = std::function<bool(THtReportDocument& Sender, UStringView Name, UString& Value)>;

class THtReportDocument : public THtmlNode {
public:
    THtReportDocument();
    ~THtReportDocument() override;

    static std::unique_ptr<THtReportDocument> CreatefromString(UStringView AText);
    // Reads the file as text (UTF-16 after a byte-order mark, else the ANSI code page).
    static std::unique_ptr<THtReportDocument> CreatefromFile(UStringView FileName);

    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<THtReportDocument>; }

    // Stores the template text; it is parsed only when the report renders.
    void Parse(UStringView html) override;

    // Binds Name (compared ignoring case) to the data tree V, replacing the
    // tree of an existing binding. With FreeAfterUse the document frees V.
    void RegisterVariable(UStringView Name, THtNode* V, bool FreeAfterUse);
    // Binds Name to a tree the document takes over.
    void RegisterVariable(UStringView Name, std::unique_ptr<THtXMLNode> V);
    // The tree bound to Name (ignoring case), or none.
    THtNode* FindVariable(UStringView Name) const;

    // Makes an object known to report scripts under Name.
    void RegisterScriptObject(UStringView Name, TObject* AObject, bool FreeAfterUse);

    // For a type name: a new adapter of the class registered for it, freed
    // with the document, or none. For no name: SQLAdapter, else the
    // process-wide default adapter.
    THtSQLAdapter* GetAdapter(UStringView AdapterName);

    // Report elements for their tags, HTML nodes with the repair rules for
    // every other tag.
    THtNodeClass GetElementClass(UStringView ATag, THtNode* ARoot) override;

    // Expands a template text with the document's variables, the report
    // context as "." and the section loader.
    UString ProcessTemplate(UStringView ATemplate);

    // Gives a template the document's settings (include folder, limits)
    // and its section loader, and with Variables every variable of the
    // document.
    void PrepareTemplate(THtTemplate& Expander, bool Variables);

    // The finished HTML. Rendering again gives the page again.
    UString Render();
    // The finished HTML of a page whose template is already expanded: it is
    // parsed into the document and written out, report elements writing
    // their generated HTML. Its markers are not expanded.
    UString RenderHTML(UString expanded);

    // The object report scripts know by Name: "report", "context",
    // "adapter", a variable or a registered script object; none otherwise.
    TObject* FindScriptObject(UStringView Name) const;

    // Sets report-context attributes from "name=value" lines: for each
    // "param" child of the page's "report-params" element, the value of its
    // name expanded by its "template" attribute (the value is {{value}}
    // there), and the value itself as name + "_value".
    void ApplyParameters(std::span<const UString> ParamList);

    // --- Properties ---
    const UString& Text() const { return fText; }
    const UString& Name() const { return FName; }
    void SetName(UStringView Value) { FName.assign(Value); }
    // A node tagged "C" whose attributes hold parameters and computed values.
    THtXMLNode* ReportContext() const { return FReportContext.get(); }

    THtGetReportParamEvent OnGetParam;
    // Given to every template the document makes as its fOnGetVar.
    THtGetVarEvent OnGetTemplateVar;
    // The document's own adapter for objects without a type; not owned.
    THtSQLAdapter* SQLAdapter = nullptr;
    int32_t RowLimit = 0;
    bool DesignerMode = false;
    // The folder whose files the template's "include" sections may read;
    // none: include gives an error text.
    UString TemplateFolder;
    // The SQLite database that adapters of the type "sqlite" read; opened
    // read-only unless DatabaseReadOnly is cleared. Never created.
    UString DatabaseFile;
    bool DatabaseReadOnly = true;
    // The limits of every template the document expands (see THtTemplate).
    int64_t MaxOutputLength = 64 * 1024 * 1024;
    int64_t MaxRenderSteps = 64 * 1024 * 1024;

private:
    struct TNamed {
        UString Name;
        TObject* Object;
    };

    void CalcReportObjects();
    void ProcessReportObject(const THtNode& Object);
    void LoadObjectData(const THtNode& Object);
    void LoadSection(THtTemplate& Sender, UStringView SectionName);
    // The adapter's packet for the object's statement; values of the
    // statement's parameters come from ParamSource's attributes.
    std::unique_ptr<THtXMLNode> LoadPacket(const THtNode& Object, THtNode* ParamSource);
    void Own(TObject* AObject);
    void SetUp(THtTemplate& Expander) const;

    UString fText;
    UString FName;
    THtObjectList ReportObjects{true};
    std::vector<TNamed> ReportScriptObjects;
    std::vector<TNamed> FVars; // sorted by name, ignoring case
    std::unique_ptr<THtXMLNode> FReportContext;
};

} // namespace qb
