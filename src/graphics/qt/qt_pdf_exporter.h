#pragma once

// The paged exporter for "PDF": each recorded page is played onto a print
// canvas over a QPdfWriter, so text stays text (embedded fonts, selectable)
// and shapes stay vector shapes. Pages are measured in CSS pixels (96 per
// inch); the document is written to a stream at the end.

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "core/ustring.h"
#include "graphics/paged_exporter.h"

namespace qb {

class THtCanvasQt;

class THtPdfExporter : public THtPagedExporter {
public:
    THtPdfExporter();
    ~THtPdfExporter() override;

    std::string_view FileFormat() const override { return "PDF"; }
    void BeginDocument() override;
    // A document without pages still gets one blank page.
    void EndDocument() override;
    bool RenderPage(THtMetaList& AMeta, float APageWidthPixels, float APageHeightPixels) override;
    // The document written by the last EndDocument.
    void SavetoStream(std::ostream& AStream) override;

    const QByteArray& Document() const { return FData; }

private:
    void SetPageSize(float AWidthPixels, float AHeightPixels);

    QByteArray FData;
    std::unique_ptr<QBuffer> FBuffer;
    std::unique_ptr<QPdfWriter> FWriter;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<THtCanvasQt> FCanvas;
};

} // namespace qb
