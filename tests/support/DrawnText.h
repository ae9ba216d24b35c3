#pragma once
#include "platform/report/Document.h"

#include <QRectF>

// Where a text item of a laid-out page is drawn: its measured width placed in its room by its
// alignment, over the room's height (a text wider than its room is drawn beyond it, unclipped).
QRectF drawnBox(const qrep::TextItem& t, const qrep::Document& d, qrep::TextMeasure& measure);
