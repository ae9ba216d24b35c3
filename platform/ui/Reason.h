#pragma once
#include <QString>
#include <exception>

namespace qui {

// The reason of a failure as the user reads it, after the action's own text: a database error's own
// reason, without the statement, procedure or step it came from (those go to the log); any other
// failure's text.
QString reasonText(const std::exception& e);

} // namespace qui
