/*
 * Turns the packet elements of a report page into their generated tables at write time. An element
 * is a packet when its tag is "datapacket", or when its tag is "detail" in a tree whose root is a
 * TDetailCellDocument. Only the outermost packet generates: it hands a copy of its own markup to a
 * TDatapacketProcessor and replaces its content with the resulting HTML. A thread-local depth
 * counter caps nesting, because a generated cell can hold a detail page whose packets generate in
 * turn.
 */
#include "templates/datapacket_element.h"

#include <string>

#include "markup/xml_node.h"
#include "templates/datapacket_processor.h"
#include "templates/template_errors.h"

namespace qb {

namespace {

// How deep packets are being generated on this thread: a cell's page may
// hold packets whose cells hold packets.
thread_local int32_t GPacketDepth = 0;

class TPacketDepth {
public:
    TPacketDepth()
    {
        // The check comes before the increment: a constructor that throws runs no destructor, so
        // the counter stays balanced on failure.
        if (GPacketDepth >= kMaxPacketNesting)
            throw EHtReportException(u"Data packets nest deeper than "
                + FromASCII(std::to_string(kMaxPacketNesting)) + u" levels");
        ++GPacketDepth;
    }
    ~TPacketDepth() { --GPacketDepth; }
    TPacketDepth(const TPacketDepth&) = delete;
    TPacketDepth& operator=(const TPacketDepth&) = delete;
};

} // namespace

THtNodeClass TDatapacketElement::NodeClass() const
{
    return Class();
}

bool TDatapacketElement::IsPacketElement(const THtNode* Node)
{
    if (Node->Tag() == u"datapacket")
        return true;
    if (!(Node->Tag() == u"detail"))
        return false;
    const THtNode* root = Node;
    while (root->Parent())
        root = root->Parent();
    // A "detail" tag alone makes no packet; only the type of the document at the root decides.
    return dynamic_cast<const TDetailCellDocument*>(root) != nullptr;
}

bool TDatapacketElement::InsidePacket() const
{
    for (const THtNode* node = Parent(); node; node = node->Parent())
        if (IsPacketElement(node))
            return true;
    return false;
}

void TDatapacketElement::Process()
{
    if (IsPacketElement(this))
        CreateTable();
}

void TDatapacketElement::CreateTable()
{
    if (InsidePacket())
        return;
    // Set before generation, so a table that fails to generate is not tried again by
    // WriteHTMLOpen.
    Processed = true;
    TPacketDepth depth;
    UString html;
    {
        // The processor lives in its own block, so it and the copied markup are gone before the
        // element's content is replaced.
        TDatapacketProcessor processor;
        auto markup = std::make_unique<THtXMLNode>();
        markup->Assign(this);
        processor.Parse(this, std::move(markup));
        html = processor.GenerateHTML();
    }
    // Without its tag the element is no packet any more, so packets the
    // table holds (in its cells) are generated when they are written.
    SetTag(u"");
    TakeAttributes(nullptr);
    SetInnerHTML(html);
    FContainer = true;
}

bool TDatapacketElement::WriteHTMLOpen(TFastString& FS)
{
    // A container writes no tag of its own, only the table it now holds; WriteHTMLClose matches
    // this by writing no closing tag.
    if (FContainer)
        return true;
    // Nested packets never process here, because the outer packet's processor reads their markup.
    if (!Processed && !InsidePacket()) {
        Process();
        if (FContainer)
            return true;
    }
    return THtmlNode::WriteHTMLOpen(FS);
}

void TDatapacketElement::WriteHTMLClose(TFastString& FS)
{
    if (!FContainer)
        THtmlNode::WriteHTMLClose(FS);
}

std::unique_ptr<TDetailCellDocument> TDetailCellDocument::Create(const THtReportDocument* Report,
    THtSQLAdapter* Adapter)
{
    auto document = std::make_unique<TDetailCellDocument>();
    document->SQLAdapter = Adapter;
    // Without a report, the page keeps its default settings and only the adapter is set.
    if (Report) {
        document->SetName(Report->Name());
        document->RowLimit = Report->RowLimit;
        document->DesignerMode = Report->DesignerMode;
        document->TemplateFolder = Report->TemplateFolder;
        document->DatabaseFile = Report->DatabaseFile;
        document->DatabaseReadOnly = Report->DatabaseReadOnly;
        document->MaxOutputLength = Report->MaxOutputLength;
        document->MaxRenderSteps = Report->MaxRenderSteps;
    }
    return document;
}

THtNodeClass TDetailCellDocument::GetElementClass(UStringView ATag, THtNode* ARoot)
{
    // Only a "detail" at the top of the page (no root, or this document as root) becomes a packet
    // element; every other tag takes the report document's classes.
    if ((!ARoot || ARoot == this) && ATag == u"detail")
        return TDatapacketElement::Class();
    return THtReportDocument::GetElementClass(ATag, ARoot);
}

} // namespace qb
