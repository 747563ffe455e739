/*
 * Restores and reads saved contexts, raising EHtTemplate when nothing is saved.
 */
#include "templates/template_context.h"

#include "templates/template_errors.h"

namespace qb {

void THtContextStack::Pop(THtContext& CT)
{
    if (FItems.empty())
        throw EHtTemplate("Pop from empty stack");
    // Copied out before pop_back destroys the element.
    CT = FItems.back();
    FItems.pop_back();
}

const THtContext& THtContextStack::Last() const
{
    if (FItems.empty())
        throw EHtTemplate("Pop from empty stack");
    return FItems.back();
}

} // namespace qb
