#pragma once

namespace requests {
// Registers the windows of charge request entry that other subsystems open.
void registerOpeners();
} // namespace requests
