/*
 * Adds up the fields of a data packet and inserts totals rows into its rows. Calculate walks the
 * rows once, feeding each counted row to AddRow, which updates the current group's records (GRecs)
 * and the records over all rows (AllRecs) together; when the group key changes it calls
 * InsertTotals and ResetGroup. InsertTotals first lets CorrectRoundedSums adjust sums, then writes
 * one row per totals level from the records that XRecs and XCount point at, which is the group set
 * until the grand totals switch them to the all-rows set. Because rows are inserted while walking,
 * the walk's index moves forward by the number inserted.
 */
#include "templates/total_list.h"

#include <cmath>
#include <string>

#include "core/format_date_time.h"
#include "core/format_float.h"
#include "core/number_functions.h"
#include "markup/xml_node.h"
#include "templates/datapacket_format.h"
#include "templates/datapacket_processor.h"
#include "templates/report_text.h"

namespace qb {

namespace {

// More levels of totals rows than any report shows; bounds the loop.
constexpr int32_t kMaxTotalLevels = 64;

UString LevelAttribute(int32_t Level)
{
    // Level 1 is "total", level 2 "total2", level 3 "total3".
    return Level == 1 ? UString(u"total") : u"total" + FromASCII(std::to_string(Level));
}

bool IsVisible(const THtNode* Field)
{
    // Any value but "false" counts as visible.
    return Field->GetAttribute(u"visible") != u"false";
}

// Rounds to the nearest whole number, halves to even, within 64 bits.
int64_t RoundedTimes10000(double x)
{
    // Example: 1.23456 scales to 12345.6 and rounds to 12346; anything not finite or beyond ±9e18
    // gives 0, which keeps the cast within 64 bits.
    double r = std::nearbyint(x * 10000.0);
    if (!std::isfinite(r) || std::fabs(r) > 9.0e18)
        return 0;
    return int64_t(r);
}

} // namespace

bool HasTotalKind(const THtNode* Field)
{
    const THtAttributes* attributes = Field->Attributes();
    if (!attributes)
        return false;
    for (const THtAttribute& attribute : attributes->List) {
        UStringView name = attribute.Name.View();
        if (!BeginsWith(name, u"total") || attribute.Value.empty())
            continue;
        UStringView rest = name.substr(5);
        // "total", "total_all" and "total" followed by digits only, such as "total2", count;
        // "totaltypes" or "total_x" do not.
        if (rest.empty() || rest == u"_all" || (IsDigitChar(rest.front()) && rest.find_first_not_of(u"0123456789") == UStringView::npos))
            return true;
    }
    return false;
}

TTotalList::TTotalList(TDatapacketProcessor* ADP)
    : DP(ADP)
{
}

void TTotalList::Calculate(THtXMLNode* AFields, THtXMLNode* ARows, THtXMLNode* AMeta, THtNode* ATotalNode,
    const std::vector<UString>* AGroupCols, bool HeaderTotals)
{
    // With no rows or fields nothing is stored, so members keep what an earlier call left.
    if (!ARows || ARows->Count() == 0 || !AFields)
        return;
    Fields = AFields;
    Rows = ARows;
    Meta = AMeta;
    TotalNode = ATotalNode;
    HasTotals = false;
    FDistinct.assign(size_t(Fields->Count()), false);
    for (int32_t q = 0; q < Fields->Count(); ++q) {
        const THtNode* field = Fields->ChildNodes(q);
        // A field whose action begins with "%" also turns the totals on.
        if (HasTotalKind(field) || BeginsWith(field->GetAttribute(u"action"), u"%"))
            HasTotals = true;
        // Distinct values are kept only for the fields that count them.
        if (const THtAttributes* attributes = field->Attributes())
            for (const THtAttribute& attribute : attributes->List)
                if (attribute.Value == u"count(distinct)")
                    FDistinct[size_t(q)] = true;
    }
    LGroupCols = AGroupCols ? *AGroupCols : std::vector<UString>();
    AllRecs.assign(size_t(Fields->Count()), TTotalRec());
    AllCount = 0;
    ResetGroup();
    // Without totals the records are reset but no rows are inserted.
    if (!HasTotals)
        return;

    const UString& totalTypes = Meta ? Meta->GetAttribute(u"totaltypes") : UString();
    UString lastKey;
    bool haveKey = false;
    int32_t groupStart = 0;
    // Rows->Count() is read on each pass because inserted totals rows make the list longer.
    for (int32_t i = 0; i < Rows->Count(); ++i) {
        THtNode* row = Rows->ChildNodes(i);
        if (!LGroupCols.empty()) {
            UString key = DP->GroupKey(row);
            // Example: keys A, A, B: at i=2 the key changes, the totals go in at 2 (or at 0 with
            // HeaderTotals), and i moves past them to the B row.
            if (!haveKey || key != lastKey) {
                lastKey = std::move(key);
                haveKey = true;
                if (i > 0) {
                    i += InsertTotals(HeaderTotals ? groupStart : i, {}, u"group_totals");
                    ResetGroup();
                    // Insertions happen at or before i, so the row that started the new group is
                    // now at the advanced index.
                    row = Rows->ChildNodes(i);
                }
                groupStart = i;
            }
        }
        const UString& type = RowValue(row, u"TYPE");
        // With totaltypes set only rows of that TYPE are added, otherwise all but "group" rows;
        // uncounted rows still start groups, since the key is checked first.
        if (!totalTypes.empty() ? type == totalTypes : type != u"group")
            AddRow(row);
    }

    // Unless totals="false", the last group (or the whole ungrouped packet) gets its totals: at
    // the end, or before the last group with HeaderTotals.
    if (!Meta || Meta->GetAttribute(u"totals") != u"false")
        InsertTotals(HeaderTotals && !LGroupCols.empty() ? groupStart : Rows->Count(), {},
            LGroupCols.empty() ? UStringView() : UStringView(u"group_totals"));
    if (Meta && Meta->GetAttribute(u"alltotals") == u"true") {
        // From here on the grand totals, and later reads through TotalValue, use the records over
        // all rows.
        XRecs = &AllRecs;
        XCount = &AllCount;
        // Only the last row inserted gets the class "total_all".
        if (InsertTotals(Rows->Count(), u"total_all", {}) > 0)
            Rows->ChildNodes(Rows->Count() - 1)->SetAttribute(u"class", u"total_all");
    }
}

void TTotalList::ResetGroup()
{
    // Before a first Calculate Fields is null and the records are empty.
    GRecs.assign(size_t(Fields ? Fields->Count() : 0), TTotalRec());
    Count = 0;
    XRecs = &GRecs;
    XCount = &Count;
}

void TTotalList::AddRow(THtNode* Row)
{
    const std::vector<TDatapacketFieldDesc>& descs = DP->FieldDescs();
    for (int32_t q = 0; q < Fields->Count() && size_t(q) < descs.size(); ++q) {
        // The value is trimmed and kept as a string, since the distinct set stores it.
        UString value = UString(TrimBlanks(DP->FieldValue(Row, q)));
        TTotalRec& group = GRecs[size_t(q)];
        TTotalRec& all = AllRecs[size_t(q)];
        // Distinct values are recorded before the number checks, so text values are counted too.
        if (!value.empty() && FDistinct[size_t(q)]) {
            group.List.insert(value);
            all.List.insert(value);
        }
        // Empty values add to no sum, minimum or maximum, but the row is still counted below.
        if (group.Incorrect || value.empty())
            continue;
        double x = 0;
        double r = 0;
        if (value.find(u':') == UString::npos) {
            char16_t first = value.front();
            // A number must start with "-", "." or a digit: "+5" or "n/a" stops the sums of this
            // field.
            if (first != u'-' && first != u'.' && !IsDigitChar(first)) {
                group.Incorrect = all.Incorrect = true;
                continue;
            }
            x = StrToFloatStrict(value);
            r = x;
            // r is x passed through the field's precision format and parsed back, so vRoundSum
            // adds the values as they are shown.
            if (descs[size_t(q)].HasPrecision)
                r = StrToFloatStrict(FormatFloat(PrecisionFormat(descs[size_t(q)].Precision), x));
        } else if (value.size() <= 8 && IsDigitChar(value.front()) && ReadClockTime(value, x)) {
            r = x;
            group.ColType = all.ColType = 1;
        } else {
            group.Incorrect = all.Incorrect = true;
            continue;
        }
        for (TTotalRec* rec : {&group, &all}) {
            // The first value sets both the maximum and the minimum whatever they held.
            if (!rec->HasValue || x > rec->vMax)
                rec->vMax = x;
            if (!rec->HasValue || x < rec->vMin)
                rec->vMin = x;
            rec->vSum += x;
            rec->vRoundSum += r;
            rec->HasValue = true;
        }
    }
    // Count and AllCount count every added row, with or without values; avg and count(*) divide by
    // them.
    ++Count;
    ++AllCount;
}

void TTotalList::CorrectRoundedSums(int32_t Before, bool Correct)
{
    const std::vector<TDatapacketFieldDesc>& descs = DP->FieldDescs();
    for (int32_t q = 0; q < Fields->Count() && size_t(q) < descs.size(); ++q) {
        const TDatapacketFieldDesc& desc = descs[size_t(q)];
        const THtNode* field = Fields->ChildNodes(q);
        // Only visible fields with a precision are adjusted.
        if (!desc.HasPrecision || !IsVisible(field))
            continue;
        TTotalRec& rec = (*XRecs)[size_t(q)];
        if (field->GetAttribute(u"correctsum") != u"1") {
            // Without correctsum the total becomes the sum of the rounded values.
            rec.vSum = rec.vRoundSum;
            continue;
        }
        // The grand totals pass Correct as false, so their sums are left unchanged here.
        if (!Correct)
            continue;
        UString format = PrecisionFormat(desc.Precision);
        // Both sums are formatted to the precision and scaled by 10000 into integers so that they
        // compare exactly.
        int64_t sum = RoundedTimes10000(StrToFloatStrict(FormatFloat(format, rec.vSum)));
        int64_t roundSum = RoundedTimes10000(StrToFloatStrict(FormatFloat(format, rec.vRoundSum)));
        if (sum == roundSum)
            continue;
        // The last value of the group that is not 0 takes the difference, so
        // that the rounded values add up to the rounded total.
        for (int32_t j = Before - 1; j >= 0; --j) {
            THtNode* row = Rows->ChildNodes(j);
            // The walk back stops at the previous group's totals row, so only this group's rows
            // are changed.
            if (row->GetAttribute(u"type") == u"group_totals")
                break;
            if (IsTotalsRow(row))
                continue;
            double x = StrToFloatStrict(TrimBlanks(DP->FieldValue(row, q)));
            if (x == 0)
                continue;
            // Example with two decimals: three values 0.333 give 0.999, shown 1.00, against
            // rounded values 0.99; 100 units are added, 0.333 becomes 0.343, shown 0.34, and
            // 0.33+0.33+0.34 makes 1.00.
            double corrected = (x * 10000.0 + double(sum - roundSum)) / 10000.0;
            DP->SetFieldValue(row, q, FormatFloat(format, corrected));
            break;
        }
    }
}

int32_t TTotalList::InsertTotals(int32_t i, UStringView KindsAttribute, UStringView Type)
{
    // Rounding is corrected only for group and final totals, not for grand totals.
    CorrectRoundedSums(i, KindsAttribute.empty());
    const std::vector<TDatapacketFieldDesc>& descs = DP->FieldDescs();
    int32_t inserted = 0;
    // Levels stop at the first one no field has: "total3" without any "total2" gives no third row.
    for (int32_t level = 1; level <= kMaxTotalLevels; ++level) {
        UString levelAttribute = LevelAttribute(level);
        bool any = false;
        for (int32_t q = 0; q < Fields->Count() && !any; ++q) {
            const THtNode* field = Fields->ChildNodes(q);
            any = !field->GetAttribute(levelAttribute).empty()
                || (level == 1 && !KindsAttribute.empty() && !field->GetAttribute(KindsAttribute).empty());
        }
        if (!any)
            break;
        auto* row = new THtXMLNode();
        // Each level's row goes after the previous one, so the levels appear in order from i on.
        Rows->InsertNode(i + inserted, row);
        ++inserted;
        row->SetTag(u"R");
        row->SetAttribute(u"class", level == 1 ? UString(u"total") : levelAttribute);
        if (!Type.empty())
            row->SetAttribute(u"type", Type);
        for (int32_t q = 0; q < Fields->Count() && size_t(q) < descs.size(); ++q) {
            const THtNode* field = Fields->ChildNodes(q);
            const UString& name = descs[size_t(q)].Name;
            // For grand totals the KindsAttribute kind overrides the level's kind for each row.
            UString kind = !KindsAttribute.empty() && !field->GetAttribute(KindsAttribute).empty()
                ? field->GetAttribute(KindsAttribute)
                : field->GetAttribute(levelAttribute);
            if (kind.empty() || name.empty())
                continue;
            UString text;
            double value = 0;
            if (ValueOf(q, kind, value)) {
                bool time = (*XRecs)[size_t(q)].ColType == 1 && !BeginsWith(kind, u"count");
                // Time columns are shown as times except for counts; other values use "0.####".
                text = time ? FormatDateTime(u"tt", value) : FormatFloat(u"0.####", value);
            } else {
                // A kind that is no computation is written as it stands, except one starting with
                // "=", which gives "0".
                text = BeginsWith(kind, u"=") ? UString(u"0") : kind;
            }
            row->SetAttribute(name, text);
            if (TotalNode)
                TotalNode->SetAttribute(name, text);
        }
    }
    return inserted;
}

bool TTotalList::ValueOf(int32_t FieldIndex, UStringView Kind, double& Value) const
{
    if (FieldIndex < 0 || size_t(FieldIndex) >= XRecs->size())
        return false;
    const TTotalRec& rec = (*XRecs)[size_t(FieldIndex)];
    if (Kind == u"sum")
        Value = rec.vSum;
    else if (Kind == u"max")
        Value = rec.vMax;
    else if (Kind == u"min")
        Value = rec.vMin;
    else if (Kind == u"avg")
        Value = *XCount < 1 ? 0 : rec.vSum / *XCount;
    else if (Kind == u"count(*)")
        Value = *XCount;
    else if (Kind == u"count(distinct)")
        Value = double(rec.List.size());
    else
        return false;
    return true;
}

double TTotalList::TotalValue(int32_t FieldIndex, UStringView TotalType) const
{
    double value = 0;
    return ValueOf(FieldIndex, TotalType, value) ? value : 0;
}

UString TTotalList::TotalStringValue(int32_t FieldIndex, UStringView TotalType) const
{
    double value = 0;
    if (!ValueOf(FieldIndex, TotalType, value))
        return UString(TotalType);
    if ((*XRecs)[size_t(FieldIndex)].ColType == 1 && !BeginsWith(TotalType, u"count"))
        return FormatDateTime(u"tt", value);
    return FormatFloat(u"", value);
}

double TTotalList::Totals(UStringView FieldName, UStringView TotalType) const
{
    if (!Fields)
        return 0;
    // Names match in ASCII upper case, so "price" finds "PRICE"; the first match wins.
    UString wanted = AsciiUpper(FieldName);
    for (int32_t q = 0; q < Fields->Count(); ++q)
        if (AsciiUpper(Fields->ChildNodes(q)->GetAttribute(u"name")) == wanted)
            return TotalValue(q, TotalType);
    return 0;
}

} // namespace qb
