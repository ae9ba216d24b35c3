#pragma once

namespace ward {
// Registers the windows of ward requests that other subsystems open.
void registerOpeners();
} // namespace ward
