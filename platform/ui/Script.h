#pragma once

// Scripted mode: the program runs under a test driver. Message boxes and modal windows are not
// shown for a person; their answers and actions come from MsgScript and ModalScript instead, so no
// test ever waits on a dialog it cannot close.
//
// Scripted mode is off in the program; only code calls turn it on (MsgScript::enable() or
// ModalScript::enable(), which share this switch), and only the tests make those calls. Nothing in
// the environment turns it on: no setting outside the program can answer a user's questions.
namespace qui {

bool scriptedMode();
void setScriptedMode(bool on);

} // namespace qui
