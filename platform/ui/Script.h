#pragma once

// Scripted mode: the program runs under a test driver. Message boxes and modal windows are not
// shown for a person; their answers and actions come from MsgScript and ModalScript instead, so no
// test ever waits on a dialog it cannot close.
//
// Scripted mode is on when the environment variable QUELLORA_TEST_SCRIPT is "1" at the first
// question, or after MsgScript::enable() / ModalScript::enable() (both turn on the same switch).
namespace qui {

bool scriptedMode();
void setScriptedMode(bool on);

} // namespace qui
