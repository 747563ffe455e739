#pragma once

// TTotalList: the totals of a data packet. Calculate walks the rows once,
// adds up every field per group and over all rows, and inserts the totals
// rows: after each group (type "group_totals") when the packet groups, at
// the end otherwise, and grand totals after everything with "alltotals".
//
// A field's total kinds are its attributes "total" (first totals row),
// "total2", "total3", … and "total_all" (grand totals): "sum", "max",
// "min", "avg", "count(*)", "count(distinct)"; any other text is written as
// it stands (a caption such as "Total:").

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/ustring.h"

namespace qb {

class THtNode;
class THtXMLNode;
class TDatapacketProcessor;

struct TTotalRec {
    // A value was not a number or a time: no sums for this field.
    bool Incorrect = false;
    // 1 when the values are times of day.
    int32_t ColType = 0;
    // A value was counted: the first one sets the maximum and minimum.
    bool HasValue = false;
    double vMax = 0;
    double vMin = 0;
    double vSum = 0;
    double vAvg = 0;
    // The sum of the values rounded to the field's precision.
    double vRoundSum = 0;
    // The distinct values (kept for fields that count them).
    std::unordered_set<UString> List;
};

using TTotalRecs = std::vector<TTotalRec>;

// The field has a total kind for some totals row.
bool HasTotalKind(const THtNode* Field);

class TTotalList {
public:
    explicit TTotalList(TDatapacketProcessor* ADP);

    // Counts the rows of ARows and inserts the totals rows into it.
    // AGroupCols (none: no grouping) names the grouping columns; with
    // HeaderTotals a group's totals go before its first row. ATotalNode,
    // when given, receives the values of the totals as well.
    void Calculate(THtXMLNode* AFields, THtXMLNode* ARows, THtXMLNode* AMeta, THtNode* ATotalNode,
        const std::vector<UString>* AGroupCols, bool HeaderTotals);

    // The totals last written: of the last group, or of all rows after the
    // grand totals. An unknown kind gives 0.
    double TotalValue(int32_t FieldIndex, UStringView TotalType) const;
    // The same as text (times of day for time columns); an unknown kind is
    // returned as it stands.
    UString TotalStringValue(int32_t FieldIndex, UStringView TotalType) const;
    // TotalValue of the field whose name is FieldName in upper case; 0 when
    // there is none.
    double Totals(UStringView FieldName, UStringView TotalType) const;

    bool HasTotals = false;

private:
    int32_t InsertTotals(int32_t i, UStringView KindsAttribute, UStringView Type);
    // Before the totals inserted at Before: a field with a precision adds up
    // its rounded values, or with "correctsum" 1 (and Correct) its last
    // value in the group takes the rounding difference.
    void CorrectRoundedSums(int32_t Before, bool Correct);
    void AddRow(THtNode* Row);
    void ResetGroup();
    // Whether the kind is one this list computes.
    bool ValueOf(int32_t FieldIndex, UStringView Kind, double& Value) const;

    TDatapacketProcessor* DP;
    THtXMLNode* Fields = nullptr;
    THtXMLNode* Rows = nullptr;
    THtXMLNode* Meta = nullptr;
    THtNode* TotalNode = nullptr;
    std::vector<UString> LGroupCols;
    TTotalRecs GRecs;
    TTotalRecs AllRecs;
    // The set being written: GRecs, or AllRecs for the grand totals.
    TTotalRecs* XRecs = &GRecs;
    int32_t Count = 0;
    int32_t AllCount = 0;
    int32_t* XCount = &Count;
    // Per field: some total counts its distinct values.
    std::vector<bool> FDistinct;
};

} // namespace qb
