#pragma once

namespace billing {
// Registers the windows of cash billing that other subsystems open.
void registerOpeners();
} // namespace billing
