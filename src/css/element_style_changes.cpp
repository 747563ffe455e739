// Values saved before a recalculation, and the test that tells what changed.

#include <algorithm>

#include "core/crc32.h"
#include "css/css_color.h"
#include "css/element_style.h"
#include "css/styled_node.h"
#include "css/token_sequence.h"

namespace qb {

// XORs the CRC32 of every token name, so the order of tokens does not change the result.
uint32_t TokenHash(const TCSSValue& V)
{
    uint32_t h = 0;
    for (const TCSSToken& t : V.Value)
        h ^= StringCRC32(t.Name);
    return h;
}

// Snapshots each own value so that StyleChanged and the GetLast readers can compare against it
// after the next cascade.
void TBaseElementStyle::SaveLastProps()
{
    FLastProps.clear();
    FLastProps.reserve(FProps.size());
    for (const TCSSValue* v : FProps) {
        TCSSPropValueRec rec;
        rec.Value = v;
        rec.Prop = v->PropID;
        switch (v->PropID->PropType) {
        // Lengths keep both the resolved pixel size and the raw number; a calc result is replaced
        // by the value's stored calc before conversion.
        case cptLength: {
            TMeasure m;
            m.Style = this;
            m.Parent = GetPropParent(v->PropID);
            TCSSTokenSequence ts(v->Value);
            ReadMeasure(m, ts);
            if (m.Calc)
                m.Calc = v->M.Calc;
            rec.FloatValue = MeasureToPx(m);
            rec.MValue = v->M.FValue;
            break;
        }
        case cptNumber:
            rec.FloatValue = v->Value.empty() ? 0 : v->Value[0].AsFloat;
            break;
        case cptColor:
        // Colors and enums are stored and compared by slot.
        case cptEnum:
            rec.Raw = v->Slot();
            break;
        case cptComplex:
            // Complex values keep a token-name hash; transform also keeps its tokens.
            rec.Raw = TokenHash(*v);
            if (v->Id() == cspTransform)
                rec.Tokens = v->Value;
            break;
        case cptString:
            break;
        }
        FLastProps.push_back(std::move(rec));
    }
    FLastPropsSaved = true;
}

void TBaseElementStyle::DropLastProps()
{
    FLastProps.clear();
    FLastPropsSaved = false;
}

void TBaseElementStyle::SetLastPropValue(UStringView PropName, float AValue)
{
    const TCSSPropRec* prop = CSSPropertyByName(PropName);
    // Unknown property names are ignored.
    if (prop->PropID == cspUnknown)
        return;
    // An existing record is overwritten in place; for types other than length and number the float
    // is truncated into Raw, with negative or too large values giving 0.
    for (TCSSPropValueRec& rec : FLastProps) {
        if (rec.Prop == prop) {
            rec.FloatValue = AValue;
            if (prop->PropType == cptLength)
                rec.MValue = AValue;
            else if (prop->PropType != cptNumber)
                rec.Raw = AValue >= 0 && AValue < 4294967296.0f ? uint32_t(AValue) : 0;
            return;
        }
    }
    // Otherwise a new record is added only when this style owns the property.
    const TCSSValue* winner = OwnProp(prop->PropID);
    if (!winner)
        return;
    TCSSPropValueRec rec;
    rec.Value = winner;
    rec.Prop = prop;
    rec.FloatValue = AValue;
    rec.MValue = prop->PropType == cptLength ? AValue : 0;
    if (prop->PropType != cptLength && prop->PropType != cptNumber)
        rec.Raw = AValue >= 0 && AValue < 4294967296.0f ? uint32_t(AValue) : 0;
    FLastProps.push_back(rec);
}

uint32_t TBaseElementStyle::GetLastColorProp(TCSSProperty PropID, bool AInherit) const
{
    // With AInherit the snapshots of ancestors are searched up the chain and the first record
    // wins; a missing color gives the element's default text color, anything else 0.
    for (const TBaseElementStyle* s = this; s; s = AInherit ? s->ParentStyle() : nullptr) {
        for (const TCSSPropValueRec& rec : s->FLastProps)
            if (rec.Prop->PropID == PropID)
                return rec.Raw;
        if (!AInherit)
            break;
    }
    if (PropID == cspColor)
        return FElement ? FElement->DefaultTextColor() : clBlack;
    return 0;
}

bool TBaseElementStyle::GetLastNumberProp(TCSSProperty PropID, float& Res, bool AInherit) const
{
    for (const TBaseElementStyle* s = this; s; s = AInherit ? s->ParentStyle() : nullptr) {
        for (const TCSSPropValueRec& rec : s->FLastProps)
            if (rec.Prop->PropID == PropID) {
                Res = rec.FloatValue;
                return true;
            }
        if (!AInherit)
            break;
    }
    return false;
}

// Each own property is compared with its snapshot: any difference sets NeedRepaint, and the first
// difference in a property marked Recalc also sets NeedRecalc and returns at once. Snapshots of
// properties no longer set count as changes too.
bool TBaseElementStyle::StyleChanged(bool& NeedRecalc, bool& NeedRepaint) const
{
    bool result = false;
    if (!FProps.empty()) {
        TCSSproperties seen;
        for (const TCSSValue* v : FProps) {
            const TCSSPropRec* prop = v->PropID;
            // seen makes each property count once even when FProps holds it twice.
            if (prop->PropID == cspUnknown || seen.Has(prop->PropID))
                continue;
            seen.Include(prop->PropID);
            const TCSSPropValueRec* saved = nullptr;
            for (const TCSSPropValueRec& rec : FLastProps)
                if (rec.Prop == prop) {
                    saved = &rec;
                    break;
                }
            bool unchanged = false;
            if (saved) {
                switch (prop->PropType) {
                case cptLength:
                    // A calc length always counts as unchanged; other lengths compare only the
                    // stored raw number.
                    unchanged = v->M.Calc || saved->MValue == v->M.FValue;
                    break;
                case cptNumber:
                    unchanged = saved->FloatValue == (v->Value.empty() ? 0 : v->Value[0].AsFloat);
                    break;
                case cptColor:
                case cptEnum:
                    unchanged = saved->Raw == v->Slot();
                    break;
                case cptComplex:
                    // A complex value must be the same value object with the same token hash.
                    unchanged = saved->Value == v && saved->Raw == TokenHash(*v);
                    break;
                case cptString:
                    unchanged = true;
                    break;
                }
            }
            if (unchanged)
                continue;
            NeedRepaint = true;
            if (prop->Recalc) {
                NeedRecalc = true;
                return true;
            }
            result = true;
        }
        for (const TCSSPropValueRec& rec : FLastProps) {
            if (seen.Has(rec.Prop->PropID))
                continue;
            NeedRepaint = true;
            if (rec.Prop->Recalc) {
                NeedRecalc = true;
                return true;
            }
            result = true;
        }
        return result;
    }
    // With no own properties left, any snapshot means something was removed, which always needs a
    // repaint.
    if (FLastProps.empty())
        return false;
    NeedRepaint = true;
    for (const TCSSPropValueRec& rec : FLastProps)
        if (rec.Prop->Recalc) {
            NeedRecalc = true;
            return true;
        }
    return false;
}

} // namespace qb
