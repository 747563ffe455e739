#pragma once

// The demo's window, "Quillboard demo": the HTML panel on the left, and on
// the right the Generate button above two editors, the report template and
// the JSON news feed. Generate runs the two texts through the pipeline and
// shows the page in the panel.

#include <QWidget>
#include <functional>

#include "core/ustring.h"

class QPlainTextEdit;
class QPushButton;

namespace qb {
class THtPanel;
}

namespace qb::app {

class TDemoWindow : public QWidget {
public:
    static constexpr int kClientWidth = 985, kClientHeight = 750;
    static constexpr int kPanelWidth = 505;

    explicit TDemoWindow(QWidget* Parent = nullptr);
    ~TDemoWindow() override;

    THtPanel* HtPanel1;
    QPushButton* Button1;
    QPlainTextEdit* TemplateMemo;
    QPlainTextEdit* DataMemo;

    // Generate: the template and the feed of the two editors through the
    // pipeline into the panel. A failure leaves the panel's page as it was
    // and goes to OnError with the exception's text; nothing escapes.
    void Button1Click();
    // Shows an error: a message box unless the host (a test) replaces it.
    std::function<void(const UString& Message)> OnError;

    // Places the window in the centre of its screen.
    void CentreOnScreen();

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ShowErrorBox(const UString& Message);
};

// An editor's text as the pipeline takes it: every line followed by CR LF.
UString EditorText(const QPlainTextEdit& Editor);

} // namespace qb::app
