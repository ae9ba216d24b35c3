#pragma once

// The key-press component (gobjKeyPress): the key filter that the windows' key-press handlers run a
// typed key through.
class KeyPress {
public:
    // The key code to use for a typed key code: a lower-case letter becomes its capital (accented
    // letters too, as long as the capital is one 16-bit code); every other key (digits, Enter,
    // Backspace, punctuation) comes back unchanged.
    static int AllUppers(int keyAscii);
};
