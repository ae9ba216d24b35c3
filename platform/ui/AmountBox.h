#pragma once

class QLineEdit;

namespace qui {

// The pixels a line edit gives its text: its contents less the frame, the text margins and the edit's
// own margin either side, less the caret's room. A text whose advance in the box's font is not larger
// shows whole; a larger one is cut.
int textRoom(const QLineEdit* box);

// An amount box (a total) shows its whole text, however large the amount: each text set keeps the
// box's font when it fits, and takes the largest smaller size of that font that fits when it would be
// cut. Call it once the box has its font and size.
void keepTextWhole(QLineEdit* box);

} // namespace qui
