#pragma once
#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

namespace qdb {
class Database;
}

// What the ward's windows share of the program's state and forms.
namespace ward {

// The login component's connection (the program's connection before a login) and its current user.
qdb::Database& loginConnection();
QString loginUser();

// A stored moment in the workstation's general date and time form ("3/5/2026 9:05:12 AM"); "" for
// null or empty, and the text as stored when it is no date.
QString generalDate(const QVariant& stored);

// Places a window centred on its screen (before it is shown).
void centreOnScreen(QWidget* w);

// A locked text box with its caption to the left, at the given top (twips) of its frame: the caption
// from 120 twips, the box from 1800.
QLineEdit* lockedBox(QWidget* parent, const char* name, const QString& caption, int top, int maxLength = 0, int width = 2880);

} // namespace ward
