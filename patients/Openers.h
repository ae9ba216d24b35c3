#pragma once

namespace patients {
// Registers the windows and look-ups of patient look-up that other subsystems open.
void registerOpeners();
} // namespace patients
