// The document's resources: the text at a URL, from the host or from the
// default reader, and the cascade's linked and imported sheets through it.

#include "layout/document.h"
#include "markup/html_encoding.h"

namespace qb {

THtResourceReader THtDocument::ResourceReader() const
{
    THtResourceReader reader;
    reader.PageFile = CurrentFile;
    reader.WebLoading = WebLoading;
    reader.CAFile = WebCAFile;
    return reader;
}

UString THtDocument::GetURL(UStringView Url, TElement* Element)
{
    if (OnGetUrl)
        return OnGetUrl(*this, Url, Element);
    std::string bytes;
    if (!ResourceReader().Read(Url, bytes))
        return {};
    return DecodeHtmlBytes(bytes).Text;
}

void THtDocument::ConnectResources()
{
    Cascade.BaseURL = CurrentFile;
    Cascade.OnGetURL = [this](UStringView Url, UString& Text) {
        Text = GetURL(Url);
        return !Text.empty();
    };
}

} // namespace qb
