#pragma once

// Core's own windows in the opener registry (the lock screen).
namespace core {
void registerOpeners();
}
