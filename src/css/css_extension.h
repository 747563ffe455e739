#pragma once

// TCSSExtension: style sheets registered by components, applied to the
// documents that use any of their key classes.

#include <memory>
#include <vector>

#include "core/object.h"
#include "core/ustring.h"

namespace qb {

class TCSSStyleSheet;

class TCSSExtension : public TObject {
public:
    ~TCSSExtension() override;

    // Registers a sheet parsed from ACSS (computed weights) for documents
    // that use any of AKeyClasses. Register at start-up, before documents are styled.
    static void RegisterExtension(std::vector<UString> AKeyClasses, UStringView ACSS);
    // Removes the last sheet registered for exactly these key classes.
    static void UnregisterExtension(const std::vector<UString>& AKeyClasses);
    // Assigns to StyleSheet every registered sheet one of whose key classes is in ClassList.
    static void AddExtensions(const std::vector<UString>& ClassList, TCSSStyleSheet& StyleSheet);

    std::vector<UString> KeyClasses;
    std::unique_ptr<TCSSStyleSheet> CSS;
};

} // namespace qb
