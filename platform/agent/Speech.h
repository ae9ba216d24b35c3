// Speaking aloud: optional. When a speech engine (espeak-ng) is found on PATH, a character's
// Speak also says its text; without one, the speech balloon alone shows it.
#pragma once

#include <QString>

namespace qagent::speech {

// The program used to speak, or an empty string when none is available.
QString program();
// Uses this program instead of looking on PATH; an empty path silences speech (tests do this).
void setProgram(const QString& path);
// Forgets setProgram(): the next program() looks on PATH again.
void resetProgram();
// Arguments given to the program; the text itself goes to its standard input (never the
// command line, so a text starting with '-' cannot be taken for an option).
QStringList arguments();

} // namespace qagent::speech
