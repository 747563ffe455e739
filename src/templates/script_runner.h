#pragma once

// Report scripts: a list of assignments of expressions to attributes of the
// report's objects,
//
//   begin
//     Totals.count := 12;
//     context.title := 'Sales ' + context.year;   // a comment
//   end.
//
// optionally inside begin ... end. Names in expressions are objects
// ("Totals" gives the node's value) or attributes of objects
// ("context.year"). Every other statement (conditions, loops, calls,
// declarations) raises EHtScriptError naming it.

#include <functional>

#include "core/object.h"
#include "core/ustring.h"

namespace qb {

// The object a script name stands for (compared as the caller likes), or none.
using TScriptObjectFinder = std::function<TObject*(UStringView Name)>;

void RunReportScript(UStringView ProgramName, UStringView Script, const TScriptObjectFinder& FindObject);

} // namespace qb
