#pragma once
#include <QString>
#include <functional>

// Runs `show` with real message boxes (the message script set aside for it) and answers the first box
// with `key` once it is up and the active window, as a person would. Returns the box's text, or an
// empty text when no box became active (a box still up after 20 seconds is closed, so the test never
// waits for ever).
QString answerRealMessage(int key, const std::function<void()>& show);
