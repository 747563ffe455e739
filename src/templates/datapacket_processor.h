#pragma once

// TDatapacketProcessor: turns the markup of a data packet into an HTML
// table.
//
//   <datapacket name="sales" class="grid">
//     <metadata group="REGION" alltotals="true">
//       <fields>
//         <field name="REGION" caption="Region"/>
//         <field name="AMOUNT" caption="Sales|Amount" type="float" format="#,##0.00" total="sum"/>
//       </fields>
//       <sql type="sqlite" order="REGION" maxcount="100">SELECT region, amount FROM orders WHERE year = :year</sql>
//     </metadata>
//     <rowdata><r region="North" amount="12.5"/></rowdata>
//     <detail>... a nested packet, generated once per row ...</detail>
//     <template-row><![CDATA[<tr {{{attributes}}}>{{{_text}}}</tr>]]></template-row>
//   </datapacket>
//
// Parse reads the markup and, for a packet that is not a detail, loads its
// rows (LoadData): the inline rows, or the rows its statement gives through
// the report's data adapter; then filters, calculated fields, sorting, the
// row limit and the totals (TTotalList). GenerateHTML writes the header from
// the field captions, a row per data row, group header rows where the
// grouping columns change, the totals rows, and per master row the tables
// of its detail packets. Every piece of output passes through a template
// the packet may replace: template-table, template-row, template-group-row,
// template-group-totals, and per field template-header and template-cell.
//
// Attribute values of a field may be expressions ("=amount * 2"), evaluated
// per row by the report's expression evaluator with the row's attributes as
// variables (GetScriptVar). Values from data are escaped for HTML unless the
// field says html="true".

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ustring.h"
#include "templates/script_value.h"

namespace qb {

class THtNode;
class THtReportDocument;
class THtSQLAdapter;
class THtTemplate;
class THtXMLNode;
class TTotalList;

struct TDatapacketFieldDesc {
    UString Name;      // the field's "name": the row attribute holding its value
    UString LowerName; // Name in lower case, as rows written in a page have it
    mutable bool LowerFirst = false; // the last row had the name in lower case
    UString Path;      // the field's "path": a node path that reads the value instead
    bool HasPrecision = false;
    int32_t Precision = 0; // 0 when "precision" is not a number
};

// Packets nest (details, details of details, tables in cells) at most this deep.
constexpr int32_t kMaxPacketNesting = 16;

class TDatapacketProcessor {
public:
    TDatapacketProcessor();
    // A detail packet of AMaster.
    explicit TDatapacketProcessor(TDatapacketProcessor* AMaster);
    ~TDatapacketProcessor();
    TDatapacketProcessor(const TDatapacketProcessor&) = delete;
    TDatapacketProcessor& operator=(const TDatapacketProcessor&) = delete;

    // Reads the packet markup html (XML) for the element APacket, whose
    // tree's root is the report document, and loads the rows unless this is
    // a detail packet. Raises EHtReportException "METADATA not found in
    // datapacket" without a metadata child, "No SQL adapter available" when
    // there are neither rows nor an adapter, and the errors of the adapter,
    // filters and scripts.
    void Parse(THtNode* APacket, UStringView html);
    // The same with the markup as a tree the processor takes over.
    void Parse(THtNode* APacket, std::unique_ptr<THtXMLNode> Markup);
    // The table (empty for visible="false", and for hideempty="true"
    // without rows). A packet with a name is registered with the report
    // afterwards; generate a packet once.
    UString GenerateHTML();
    // Loads the rows again (a detail packet, before each master row).
    void LoadData();

    // The value of field FieldIndex in row R.
    UString FieldValue(const THtNode* R, int32_t FieldIndex) const;
    // Changes that value: the attribute that holds it, in the spelling the
    // row has.
    void SetFieldValue(THtNode* R, int32_t FieldIndex, UStringView Value) const;
    // The cells of a row and, in rowattr, the attributes of its tr.
    UString ProcessRow(THtNode* Row, UString& rowattr, UStringView detail);
    void ProcessTotals();
    UString ParseTableTemplate(UStringView table, UStringView attrs, UStringView header, UStringView footer);
    UString ParseRowTemplate(UStringView Row, THtNode* RN, UStringView tableattr, UStringView rowattr,
        UStringView detail, bool IsGroup, bool IsTotals);
    // A template of XN's text (its CDATA section, else its inner markup),
    // wrapped in CStart and CEnd unless XN has custom="true"; without XN of
    // Default wrapped.
    std::unique_ptr<THtTemplate> NodetoTemplate(const THtXMLNode* XN, UStringView Default, UStringView CStart,
        UStringView CEnd);
    // Answers the names of the packet's expressions (see GetScriptVar in
    // datapacket_processor.cpp); true for every name.
    bool GetScriptVar(UStringView Name, TScriptValue& Value);
    // The key of a row's group: "|" and the value of each grouping column.
    UString GroupKey(const THtNode* Row) const;

    const std::vector<TDatapacketFieldDesc>& FieldDescs() const { return FieldDesc; }
    THtReportDocument* Report() const;
    bool IsMaster() const { return !DetailPackets.empty(); }

    THtXMLNode* Packet = nullptr;
    THtXMLNode* Rows = nullptr;
    THtXMLNode* Meta = nullptr;
    THtXMLNode* Fields = nullptr;
    TDatapacketProcessor* Master = nullptr;
    std::vector<std::unique_ptr<TDatapacketProcessor>> DetailPackets;
    THtNode* CurrentRow = nullptr;
    THtXMLNode* CurrentField = nullptr;
    // The root of the packet element's tree: the report document in a report.
    THtNode* Document = nullptr;
    bool NoHeader = true;
    int32_t RowNum = 0;
    std::unique_ptr<THtTemplate> TableTemplate;
    std::unique_ptr<THtTemplate> RowTemplate;
    std::unique_ptr<THtTemplate> GroupRowTemplate;
    std::unique_ptr<THtTemplate> GroupTotalsTemplate;
    std::unique_ptr<TTotalList> Totals;

private:
    // What a field says about its cells, read once per generation.
    struct TFieldSettings {
        THtXMLNode* Field = nullptr;
        UString Name;
        UString ClassKey, LowerClassKey; // the row attribute Name + "_CLASS"
        UString Type, Empty, Width, Class, Align, Background, Format, TotalFormat, Style, Template, GroupTemplate;
        bool Visible = true;
        bool Html = false;
        bool HasEmpty = false;
        bool HasWidth = false;
        bool HasAlign = false;
        bool HasStyle = false;
        bool Merge = false;         // rowspan="*"
        bool TotalKind = false;
        bool HasTemplateCell = false;
        bool AttributeName = false; // Name can be written as an attribute
    };

    // Loading (datapacket_loading.cpp).
    void QueryRows(const THtXMLNode& SQL);
    void TakeAdapterPacket(std::unique_ptr<THtXMLNode> Result);
    void FilterRows(UStringView Filter);
    void RunPacketScript(const THtXMLNode& Script);
    void CalcFields();
    void ApplyTransform();
    void SortRows(UStringView Order);
    void BuildFieldDescs();
    void LimitRows(int32_t n);
    TObject* PacketObject(UStringView Name);

    // Output (datapacket_rows.cpp, datapacket_header.cpp).
    void ReadFieldSettings();
    UString BuildHeader();
    UString BuildGroupRow(THtNode* Row);
    UString RenderCell(int32_t FieldIndex, UStringView Pattern, UStringView Attributes, UStringView Detail,
        THtNode* Row, UStringView Value);
    UString RenderDetailCell(UStringView Html);
    UString EvalAttr(UStringView Text, THtNode* Row);
    THtTemplate& CellTemplate(int32_t FieldIndex);
    void PrepareTemplate(THtTemplate& Template) const;
    void RegisterPacket();
    void CountStep(int64_t Steps = 1);
    void CheckOutput(size_t Length) const;

    std::vector<UString> LGroupCols;
    std::vector<UString> FLowerGroupCols; // the same in lower case
    UString LastGroupValue;
    std::unique_ptr<THtXMLNode> GroupData;
    THtNode* fScriptVarsNode = nullptr;
    // Per field: rows still covered by a merged cell above them.
    std::vector<int32_t> RowSpans;
    THtSQLAdapter* Adapter = nullptr;
    std::vector<TDatapacketFieldDesc> FieldDesc;
    std::vector<TFieldSettings> FSettings;
    int32_t FVisibleCount = 0;
    std::vector<UString> FRowValues;
    bool Minimize = false;
    bool FPacketRegistered = false;
    std::unique_ptr<THtXMLNode> FOwnedPacket;
    std::unique_ptr<THtXMLNode> FOwnedRows;
    // The cell templates of fields with a template-cell, made on first use.
    std::vector<std::unique_ptr<THtTemplate>> FCellTemplates;
    int32_t FNesting = 0;
    // Work done for the outermost packet, shared by its details.
    int64_t FStepCount = 0;
    int64_t* FSteps = &FStepCount;
};

} // namespace qb
