#pragma once
#include "platform/report/Document.h"

#include <QByteArray>
#include <QString>

// Rich Text Format output of a laid-out report: the pages' lines as paragraphs with tab stops at the
// texts' positions, a page break between pages, the report's paper and margins.
namespace qrep {

QByteArray rtfBytes(const Document& doc);
// Writes the file whole; failures throw ReportError saying why.
void writeRtf(const Document& doc, const QString& path);

} // namespace qrep
