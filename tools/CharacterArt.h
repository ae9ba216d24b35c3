// The drawings of the program's two characters: a friendly wizard ("merlin", who announces
// discharge notices) and a friendly nurse robot ("Vedid", who brings pending requests). Each frame
// is painted here from a pose; the picture tool writes the character files beside the program
// (resources/beside/merlin.acs and Vedid.acs) from these drawings.
#pragma once

#include "platform/agent/CharacterFile.h"

#include <QStringList>

namespace qagent::art {

// The animations both characters have.
QStringList animationNames();

CharacterData drawWizard(const QString& name = QStringLiteral("merlin"));
CharacterData drawNurseRobot(const QString& name = QStringLiteral("Vedid"));

} // namespace qagent::art
