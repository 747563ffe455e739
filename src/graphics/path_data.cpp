// Reading SVG path data into a path.
//
// The commands and their arguments follow the SVG path grammar: numbers may
// run together where the next one begins with a sign or a second decimal
// point ("1e-2.5-3" is 0.01, 0.5, -3), arc flags are the single characters
// 0 and 1 and need no separator ("a5 5 0 0110 10"), a command letter may be
// followed by several argument groups (after a move they are lines), and
// after a close the next segment starts at the start of the closed subpath.
// A segment whose arguments are incomplete is dropped, as browsers do.

#include <cfloat>
#include <cmath>
#include <vector>

#include "core/char_classes.h"
#include "graphics/path.h"

namespace qb {

namespace {

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

class TPathDataReader {
public:
    explicit TPathDataReader(UStringView s)
        : p(s.data())
        , end(s.data() + s.size())
    {
    }

    bool AtEnd() const { return p >= end; }
    char16_t Current() const { return *p; }
    void Skip() { ++p; }

    // Skips to the next command letter or number; false at the end.
    bool SkipToToken()
    {
        while (p < end && !(IsAsciiLetter(*p) || IsDigitChar(*p) || *p == u'-' || *p == u'.'))
            ++p;
        return p < end;
    }

    bool ReadNumber(float& value)
    {
        SkipSeparators();
        const char16_t* q = p;
        bool negative = false;
        if (q < end && (*q == u'-' || *q == u'+'))
            negative = *q++ == u'-';
        uint64_t mantissa = 0;
        int exponent = 0;
        int digits = 0;
        for (; q < end && IsDigitChar(*q); ++q, ++digits) {
            if (mantissa < 100000000000000000ull)
                mantissa = mantissa * 10 + uint64_t(*q - u'0');
            else
                ++exponent;
        }
        if (q < end && *q == u'.') {
            const char16_t* fraction = q + 1;
            const char16_t* r = fraction;
            for (; r < end && IsDigitChar(*r); ++r) {
                if (mantissa < 100000000000000000ull) {
                    mantissa = mantissa * 10 + uint64_t(*r - u'0');
                    --exponent;
                }
            }
            digits += int(r - fraction);
            if (digits > 0)
                q = r;
        }
        if (digits == 0)
            return false;
        if (q < end && (*q == u'e' || *q == u'E')) {
            const char16_t* r = q + 1;
            bool negativeExponent = false;
            if (r < end && (*r == u'-' || *r == u'+'))
                negativeExponent = *r++ == u'-';
            if (r < end && IsDigitChar(*r)) {
                int e = 0;
                for (; r < end && IsDigitChar(*r); ++r)
                    if (e < 10000)
                        e = e * 10 + (*r - u'0');
                exponent += negativeExponent ? -e : e;
                q = r;
            }
        }
        double v = mantissa == 0 ? 0.0 : double(mantissa) * std::pow(10.0, std::clamp(exponent, -400, 400));
        v = std::min(v, double(FLT_MAX));
        value = float(negative ? -v : v);
        p = q;
        return true;
    }

    bool ReadFlag(bool& flag)
    {
        SkipSeparators();
        if (p < end && (*p == u'0' || *p == u'1')) {
            flag = *p++ == u'1';
            return true;
        }
        return false;
    }

private:
    void SkipSeparators()
    {
        while (p < end && IsBlankChar(*p))
            ++p;
        if (p < end && *p == u',') {
            ++p;
            while (p < end && IsBlankChar(*p))
                ++p;
        }
    }

    const char16_t* p;
    const char16_t* end;
};

TPointF operator+(TPointF a, TPointF b)
{
    return TPointF{a.X + b.X, a.Y + b.Y};
}

TPointF Reflect(TPointF control, TPointF about)
{
    return TPointF{2 * about.X - control.X, 2 * about.Y - control.Y};
}

enum class TCurveFamily { None, Cubic, Quadratic };

// The state of one reading; each method handles one argument group.
class TPathDataParser {
public:
    TPathDataParser(THtPath& APath, UStringView s)
        : Path(APath)
        , R(s)
    {
    }

    void Run()
    {
        while (R.SkipToToken()) {
            char16_t c = R.Current();
            if (IsAsciiLetter(c)) {
                R.Skip();
                Command(c);
            } else if (Cmd == 0 || Cmd == u'z' || Cmd == u'Z') {
                // Numbers that no command takes.
                float ignored;
                if (!R.ReadNumber(ignored))
                    R.Skip();
            } else if (!Segment()) {
                // An incomplete group; make sure the reading moves on.
                if (!R.AtEnd() && !IsAsciiLetter(R.Current()))
                    R.Skip();
            }
        }
        Flush();
    }

private:
    void Command(char16_t c)
    {
        Flush();
        switch (c) {
        case u'Z':
        case u'z':
            if (Drawn) {
                Path.CloseFigure();
                Path.StartFigure();
                Cur = Start;
                Drawn = false;
                Closed = true;
            }
            Family = TCurveFamily::None;
            break;
        case u'M': case u'm': case u'L': case u'l': case u'H': case u'h': case u'V': case u'v':
        case u'C': case u'c': case u'S': case u's': case u'Q': case u'q': case u'T': case u't':
        case u'A': case u'a':
            break;
        default:
            throw EHtPath(u"Unknown path command " + UString(1, c));
        }
        Cmd = c;
    }

    // Reads and adds one argument group of the current command; false when
    // the group is incomplete (nothing is added then).
    bool Segment()
    {
        bool rel = Cmd >= u'a';
        TPointF base = rel ? Cur : TPointF{};
        float v[7];
        switch (Cmd) {
        case u'M':
        case u'm':
            if (!Read(v, 2))
                return false;
            Cur = base + TPointF{v[0], v[1]};
            Path.MoveTo(Cur.X, Cur.Y);
            Start = Cur;
            Closed = false;
            Cmd = rel ? u'l' : u'L';
            Family = TCurveFamily::None;
            break;
        case u'L':
        case u'l':
            if (!Read(v, 2))
                return false;
            LineTo(base + TPointF{v[0], v[1]});
            break;
        case u'H':
        case u'h':
            if (!Read(v, 1))
                return false;
            LineTo(TPointF{rel ? Cur.X + v[0] : v[0], Cur.Y});
            break;
        case u'V':
        case u'v':
            if (!Read(v, 1))
                return false;
            LineTo(TPointF{Cur.X, rel ? Cur.Y + v[0] : v[0]});
            break;
        case u'C':
        case u'c':
            if (!Read(v, 6))
                return false;
            Curve(TCurveFamily::Cubic, {base + TPointF{v[0], v[1]}, base + TPointF{v[2], v[3]}, base + TPointF{v[4], v[5]}});
            break;
        case u'S':
        case u's': {
            if (!Read(v, 4))
                return false;
            TPointF first = Family == TCurveFamily::Cubic ? Reflect(Control, Cur) : Cur;
            Curve(TCurveFamily::Cubic, {first, base + TPointF{v[0], v[1]}, base + TPointF{v[2], v[3]}});
            break;
        }
        case u'Q':
        case u'q':
            if (!Read(v, 4))
                return false;
            Curve(TCurveFamily::Quadratic, {base + TPointF{v[0], v[1]}, base + TPointF{v[2], v[3]}});
            break;
        case u'T':
        case u't': {
            if (!Read(v, 2))
                return false;
            TPointF control = Family == TCurveFamily::Quadratic ? Reflect(Control, Cur) : Cur;
            Curve(TCurveFamily::Quadratic, {control, base + TPointF{v[0], v[1]}});
            break;
        }
        case u'A':
        case u'a':
            return Arc(base); // sets Drawn itself
        default:
            return false;
        }
        Drawn = true;
        return true;
    }

    bool Read(float* v, int n)
    {
        for (int k = 0; k < n; ++k)
            if (!R.ReadNumber(v[k]))
                return false;
        return true;
    }

    void BeginDrawing()
    {
        if (Closed) {
            Path.MoveTo(Start.X, Start.Y);
            Closed = false;
        }
    }

    void LineTo(TPointF p)
    {
        BeginDrawing();
        Path.LineTo(p.X, p.Y);
        Cur = p;
        Family = TCurveFamily::None;
    }

    // Adds one curve segment to the pending run: for cubics (control,
    // control, end), for quadratics (control, end).
    void Curve(TCurveFamily family, std::initializer_list<TPointF> points)
    {
        BeginDrawing();
        if (Pending.empty())
            Pending.push_back(Cur);
        Pending.insert(Pending.end(), points);
        Control = Pending[Pending.size() - 2];
        Cur = Pending.back();
        Family = family;
        PendingFamily = family;
    }

    bool Arc(TPointF base)
    {
        float v[5];
        bool large, sweep;
        if (!R.ReadNumber(v[0]) || !R.ReadNumber(v[1]) || !R.ReadNumber(v[2]) || !R.ReadFlag(large)
            || !R.ReadFlag(sweep) || !R.ReadNumber(v[3]) || !R.ReadNumber(v[4]))
            return false;
        TPointF to = base + TPointF{v[3], v[4]};
        Family = TCurveFamily::None;
        // An arc to its own start adds nothing.
        if (to == Cur)
            return true;
        Drawn = true;
        BeginDrawing();
        THtArcCentre arc = Path.CalcArc(Cur.X, Cur.Y, to.X, to.Y, v[0], v[1], v[2], large, sweep);
        if (!arc.Valid) {
            // A zero radius makes the arc a straight line.
            Path.LineTo(to.X, to.Y);
        } else if (ApproxZero(std::fmod(v[2], 360.0f))) {
            Path.AddArc(arc.CX - arc.RX, arc.CY - arc.RY, 2 * arc.RX, 2 * arc.RY, arc.StartAngle, arc.SweepAngle);
        } else {
            std::unique_ptr<THtPath> rotated = Path.NewEmpty();
            rotated->AddArc(arc.CX - arc.RX, arc.CY - arc.RY, 2 * arc.RX, 2 * arc.RY, arc.StartAngle, arc.SweepAngle);
            THtMatrixData about = MultiplyMatrix(TranslationMatrix(-arc.CX, -arc.CY), RotationMatrix(v[2]));
            rotated->Transform(MultiplyMatrix(about, TranslationMatrix(arc.CX, arc.CY)));
            Path.AddPath(*rotated);
        }
        Cur = to;
        return true;
    }

    void Flush()
    {
        if (Pending.size() > 1) {
            if (PendingFamily == TCurveFamily::Cubic)
                Path.AddBeziers(Pending);
            else
                Path.AddQBeziers(Pending);
        }
        Pending.clear();
    }

    THtPath& Path;
    TPathDataReader R;
    char16_t Cmd = 0;
    TPointF Cur, Start, Control;
    TCurveFamily Family = TCurveFamily::None;
    TCurveFamily PendingFamily = TCurveFamily::None;
    std::vector<TPointF> Pending;
    bool Drawn = false;  // something was added since the last close
    bool Closed = false; // the last subpath was closed; the next segment starts at Start
};

} // namespace

void THtPath::Parse(UStringView s)
{
    TPathDataParser(*this, s).Run();
}

} // namespace qb
