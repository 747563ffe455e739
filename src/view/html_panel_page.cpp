// What the panel does for and with its page besides showing it: the
// location, resource text, loading files and web pages, copying the
// selection, hints from "title" and the page's popup-menu items.

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QToolTip>
#include <memory>

#include "core/ascii_text.h"
#include "core/exception.h"
#include "core/text_files.h"
#include "graphics/qt/qt_convert.h"
#include "markup/html_encoding.h"
#include "net/inet_client.h"
#include "view/clipboard.h"
#include "view/html_panel.h"

namespace qb {

namespace {

// Only the http: and https: prefixes count; "file:" addresses and bare paths are not web
// addresses, so LoadFromFile reads them from disk.
bool IsWebAddress(UStringView S)
{
    return AsciiStartsText(S, u"http:") || AsciiStartsText(S, u"https:");
}

bool IsTag(const THtNode& N, UStringView Tag)
{
    // Only identifier nodes can match; text and other node types never match any tag.
    return N.TagType == htIdent && AsciiSameText(N.Tag().Str(), Tag);
}

// The nearest of E and its ancestors with a "popup-menu" child, and that child.
THtNode* PopupMenuOf(TElement* E, TElement*& Owner)
{
    // The walk goes outward from E, and the first popup-menu child found in the nearest element
    // wins. Owner is written only on a match, so callers must initialise it; a null E gives null.
    for (; E; E = E->ElementParent())
        for (int32_t i = 0; i < E->Count(); ++i)
            if (THtNode* child = E->ChildNodes(i); IsTag(*child, u"popup-menu")) {
                Owner = E;
                return child;
            }
    return nullptr;
}

} // namespace

UString THtPanel::Location() const
{
    if (IsWebAddress(FCurrentFile) || AsciiStartsText(FCurrentFile, u"file:"))
        return FCurrentFile;
    return u"file://" + FCurrentFile;
}

UString THtPanel::GetURL(UStringView Url, TElement* Element)
{
    // A resource that cannot be had is no text; the page goes on without it.
    try {
        // A host OnGetURL handler, when set, answers alone: the document's resource reader is not
        // consulted even if the handler returns empty.
        if (OnGetURL)
            return OnGetURL(*this, Url, Element);
        if (!FDoc)
            return {};
        std::string bytes;
        if (!FDoc->ResourceReader().Read(Url, bytes))
            return {};
        // The bytes are decoded with the page's HTML decoding; only the text is kept and the
        // detected encoding is dropped.
        return DecodeHtmlBytes(bytes).Text;
    } catch (...) {
        return {};
    }
}

void THtPanel::LoadFromFile(const UString& FileName)
{
    if (IsWebAddress(FileName)) {
        LoadFromURL(FileName);
        return;
    }
    // The file is read and decoded before any field changes, so if this throws the current page
    // and location stay as they were.
    THtmlText text = DecodeHtmlBytes(ReadFileBytes(FileName));
    FCurrentFile = FileName;
    FHTML = std::move(text.Text);
    FHTMLEncoding = text.Encoding;
    FHTMLCodepage = text.Codepage;
    // HTMLChanged runs only after all four fields are set, so it sees the new location, text and
    // encoding together.
    HTMLChanged();
}

void THtPanel::LoadFromURL(const UString& AURL)
{
    if (!IsWebAddress(AURL))
        throw EHtException(u"Not a web address: " + AURL);
    // The client is created on the first web load and kept for later ones.
    if (!FInetClient)
        FInetClient = std::make_unique<THtInetClient>();
    UString text = FInetClient->Get(AURL);
    FCurrentFile = AURL;
    FHTML = std::move(text);
    // Get already yields text, so no byte encoding is recorded: the default encoding and codepage
    // 0.
    FHTMLEncoding = heDefault;
    FHTMLCodepage = 0;
    HTMLChanged();
}

void THtPanel::CopySelectiontoClipboard()
{
    if (!FDoc || FDoc->Selection().Empty())
        return;
    UString html = FDoc->GetSelectedHTML();
    UString text = FDoc->GetSelectedText();
    if (html.empty() && text.empty())
        return;
    // Both an HTML and a plain-text form go to the clipboard, with the page location as their
    // source.
    THtClipboard::SetHTML(html, text, Location());
}

// --- Hints ---

void THtPanel::UpdateHint()
{
    if (!FShowHint || !FDoc) {
        HideHint();
        return;
    }
    // The innermost element under the pointer that has a title speaks.
    TElement* titled = FDoc->HoverElement();
    while (titled && !titled->HasAttribute(u"title"))
        titled = titled->ElementParent();
    // Staying over the same titled element, or over none while no hint is shown, does nothing, so
    // the tooltip is not shown again on every pointer move.
    if (titled == FHintElement)
        return;
    if (!titled) {
        HideHint();
        return;
    }
    // The element is recorded before showing the tooltip, so HideHint and later updates compare
    // against it.
    FHintElement = titled;
    QToolTip::showText(QCursor::pos(), ToQString(titled->GetAttribute(u"title")), viewport());
}

void THtPanel::HideHint()
{
    // Acts only when a hint is recorded, so repeated calls do not hide a tooltip shown by
    // something else.
    if (!FHintElement)
        return;
    FHintElement = nullptr;
    QToolTip::hideText();
}

// --- The page's popup-menu items ---

void THtPanel::contextMenuEvent(QContextMenuEvent* Event)
{
    try {
        // The event position is mapped from the panel into viewport coordinates, which ShowPopup
        // and the element lookup expect. If anything throws, the event is left unaccepted.
        ShowPopup(viewport()->mapFrom(this, Event->pos()), Event->globalPos());
        Event->accept();
    } catch (...) {
    }
}

int32_t THtPanel::AddPageMenuItems(QMenu& Menu, QPoint ViewportPos)
{
    // Items from an earlier popup are recognised by their kPopupItemTag data and removed first, so
    // a reused host menu never gathers duplicate page items.
    for (QAction* action : Menu.actions())
        if (action->data().toInt() == kPopupItemTag) {
            Menu.removeAction(action);
            action->deleteLater();
        }
    if (!FDoc)
        return 0;
    // Layout is brought up to date so the hit test runs on current boxes.
    UpdateLayout();
    TElement* owner = nullptr;
    THtNode* popup = PopupMenuOf(FDoc->GetElementAt(float(ViewportPos.x()), float(ViewportPos.y())), owner);
    if (!popup)
        return 0;
    int32_t added = 0;
    // A separator goes before the first page item only when the menu already holds other items; an
    // empty menu gets none.
    bool separated = Menu.actions().isEmpty();
    // The build counter is captured, so an item clicked after FBuilds has changed is ignored
    // instead of running against the owner found now.
    const uint64_t builds = FBuilds;
    for (int32_t i = 0; i < popup->Count(); ++i) {
        THtNode* item = popup->ChildNodes(i);
        // Non-identifier children such as text are skipped and do not count toward the result.
        if (item->TagType != htIdent)
            continue;
        if (!separated) {
            Menu.addSeparator()->setData(kPopupItemTag);
            separated = true;
        }
        QAction* action = Menu.addAction(ToQString(item->GetAttribute(u"caption")));
        action->setData(kPopupItemTag);
        action->setObjectName(ToQString(item->GetAttribute(u"name")));
        // The onclick script is also kept as the action's what's-this text.
        action->setWhatsThis(ToQString(item->GetAttribute(u"onclick")));
        // The item's script runs through the document's script adapter:
        // only a host function registered under the name it gives runs.
        UString script = item->GetAttribute(u"onclick");
        QObject::connect(action, &QAction::triggered, this, [this, owner, script, builds] {
            if (!FDoc || builds != FBuilds || script.empty())
                return;
            try {
                FDoc->ScriptAdapter().Run(*owner, u"click", script);
            } catch (...) {
            }
            // The viewport is repainted after the script, even when the script threw, because the
            // script may have changed the page.
            viewport()->update();
        });
        ++added;
    }
    // Only the added items are counted; the separator is not.
    return added;
}

void THtPanel::ShowPopup(QPoint ViewportPos, QPoint GlobalPos)
{
    // A host menu gets the page items added to its own and is shown whenever it has any action.
    // Without a host menu, a temporary menu is shown only if the page supplied items.
    if (FPopupMenu) {
        AddPageMenuItems(*FPopupMenu, ViewportPos);
        if (!FPopupMenu->actions().isEmpty())
            FPopupMenu->exec(GlobalPos);
        return;
    }
    QMenu menu(this);
    if (AddPageMenuItems(menu, ViewportPos) > 0)
        menu.exec(GlobalPos);
}

} // namespace qb
