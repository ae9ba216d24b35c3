#pragma once

namespace results {
// Registers the windows of results that other subsystems open.
void registerOpeners();
} // namespace results
