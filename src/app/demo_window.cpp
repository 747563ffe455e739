#include "app/demo_window.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <exception>

#include "app/demo_samples.h"
#include "app/generate_pipeline.h"
#include "core/exception.h"
#include "graphics/qt/qt_convert.h"
#include "view/html_panel.h"

namespace qb::app {

namespace {

constexpr char kTitle[] = "Quillboard demo";

QPlainTextEdit* NewEditor(QWidget* Parent, const QRect& Geometry, const std::vector<UString>& Lines)
{
    auto* editor = new QPlainTextEdit(Parent);
    editor->setGeometry(Geometry);
    // Lines joined without a break after the last: the editor then holds
    // exactly these lines, as many as there are.
    QString text;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += ToQString(Lines[i]);
    }
    editor->setPlainText(text);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    return editor;
}

} // namespace

UString EditorText(const QPlainTextEdit& Editor)
{
    std::vector<UString> lines;
    for (const QString& line : Editor.toPlainText().split(QLatin1Char('\n')))
        lines.push_back(FromQString(line));
    return MemoText(lines);
}

TDemoWindow::TDemoWindow(QWidget* Parent) : QWidget(Parent)
{
    setWindowTitle(QString::fromUtf8(kTitle));
    resize(kClientWidth, kClientHeight);

    HtPanel1 = new THtPanel(this);
    // No frame: the page's viewport is the panel's whole area.
    HtPanel1->setFrameShape(QFrame::NoFrame);
    HtPanel1->setGeometry(0, 0, kPanelWidth, kClientHeight);
    // The page is for looking at: no selection; its pictures come from the web.
    HtPanel1->SetAutoHeight(false);
    HtPanel1->SetBackgroundColor(0xFFFFFFFF);
    HtPanel1->SetActive(true);
    HtPanel1->SetTouchScroll(true);
    HtPanel1->SetContentScale(1);
    HtPanel1->SetAdaptiveZoom(false);
    HtPanel1->SetEnableSelection(false);
    HtPanel1->SetWebLoading(true);
    HtPanel1->SetScreenshotMode(false);

    Button1 = new QPushButton(QStringLiteral("Generate"), this);
    Button1->move(528, 24);
    Button1->resize(Button1->sizeHint());
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    TemplateMemo = NewEditor(this, QRect(528, 72, 433, 265), DemoTemplateLines());
    DataMemo = NewEditor(this, QRect(528, 368, 433, 353), DemoFeedLines());

    setTabOrder(HtPanel1, Button1);
    setTabOrder(Button1, TemplateMemo);
    setTabOrder(TemplateMemo, DataMemo);

    OnError = [this](const UString& Message) { ShowErrorBox(Message); };
}

TDemoWindow::~TDemoWindow() = default;

void TDemoWindow::Button1Click()
{
    // Runs from a Qt signal: no exception may leave it.
    UString message;
    try {
        UString html = GenerateHtml(EditorText(*TemplateMemo), EditorText(*DataMemo));
        HtPanel1->SetHTML(html);
        return;
    } catch (const EHtException& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = FromUTF8(e.what());
    } catch (...) {
        message = u"Generate failed";
    }
    if (OnError)
        OnError(message);
}

void TDemoWindow::ShowErrorBox(const UString& Message)
{
    QMessageBox::critical(this, QString::fromUtf8(kTitle), ToQString(Message));
}

void TDemoWindow::CentreOnScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TDemoWindow::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    // The panel keeps to the left edge and takes the full height.
    HtPanel1->setGeometry(0, 0, kPanelWidth, height());
}

} // namespace qb::app
