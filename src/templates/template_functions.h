#pragma once

// Section functions: a section named after a registered function renders
// its body first and outputs what the function makes of it
// ("{{#upper}}{{title}}{{/upper}}"). The registry is process-wide; the ten
// built-in functions are in it before the first lookup.

#include "core/object.h"
#include "core/ustring.h"

namespace qb {

class THtTemplate;

// Receives the rendered body of its section and returns its replacement.
// Sender is the template being rendered, for the settings that bound what a
// function may do (the include folder, the output limit).
using THtTemplateFunction = UString (*)(const THtTemplate& Sender, UStringView Body);

class THtTemplateFunctionContainer : public TObject {
public:
    THtTemplateFunctionContainer(UStringView AName, THtTemplateFunction AF, UStringView ACaption)
        : Name(AName)
        , F(AF)
        , Caption(ACaption)
    {
    }
    UString Name; // lower case
    THtTemplateFunction F;
    UString Caption; // as registered
};

// Adds a function for all templates (a later one of the same name, in any
// case, replaces it). Register at start-up, before templates are parsed.
void RegisterTemplateFunction(UStringView AName, THtTemplateFunction AFunction);

// Removes the function registered under AName (ignoring ASCII case), as a
// component or a test that added it does when it goes.
void UnregisterTemplateFunction(UStringView AName);

// The function registered under Name, compared ignoring ASCII case; none when absent.
THtTemplateFunction FindTemplateFunction(UStringView Name);


} // namespace qb
