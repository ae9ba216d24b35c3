#pragma once

class QLineEdit;

namespace qui {

// A text the program puts into the box shows from its first character: after setText() (a picker's
// or a look-up's return, a chosen row, a load) the caret goes to the start, so that a text wider
// than the box shows its beginning rather than its end. What the user types stays where it is
// typed: an editing key (printable text, Backspace, Delete, paste, cut, undo, redo; not Enter, so a
// look-up on Enter that fills the same box shows its answer from the start), an input method, a
// drop, a middle-click paste or the box's context menu, and the edits QLineEdit makes as such
// (insert(), which the upper-case filter uses). A handler that rewrites the text while the key is
// being handled (reformatting in textEdited or textChanged) leaves the caret where typing put it; a
// modal window it opens ends the typing, and what it gives back shows from the start.
//
// The helper acts inside setText(): a window that then places the caret or selection itself
// (selectAll(), end()) has the last word. Boxes made by qui::textBox and the line edit of a
// qui::comboBox(..., DropDownCombo) have it; a box made otherwise is given it where it is made. A
// second call changes nothing. The helper sees the text change through textChanged: a text set while
// the box's signals are blocked keeps the caret setText() gave it (at the end).
void showFromStart(QLineEdit* box);

} // namespace qui
