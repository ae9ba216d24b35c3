#pragma once

class QLineEdit;
class QTextEdit;

namespace qui {

// A box's "at most N characters": a limit on what the user types, pastes, drops or enters through an
// input method, never on a text the program puts in. A pick, a look-up's answer, a load or a cell's
// text when its editor opens over it is shown (and so saved) whole, however long; the user can then
// shorten it, but no edit of the user's makes the text longer than the limit or than it was before.
// Characters typed or pasted past the limit are dropped from the end of what was inserted, as the
// toolkit's own limit does.
//
// Every box with such a limit gets it through here, never through QLineEdit::setMaxLength(), which
// also cuts the program's setText(). The rule sits on the box as its validator, wrapping a validator
// set before it (set the box's own validator first); a validator set afterwards replaces the limit.
// A second call changes the limit. A length of 0 or less removes it.
void limitTyping(QLineEdit* box, int characters);
// The box's typing limit (0: none).
int typingLimit(const QLineEdit* box);
// The same rule for a text area: what the user types into it is limited, a text the program puts in
// with setPlainText() or clear() is kept whole. An edit past the limit loses its last inserted
// characters in the same undo step. Called once for an area.
void limitTyping(QTextEdit* area, int characters);

} // namespace qui
