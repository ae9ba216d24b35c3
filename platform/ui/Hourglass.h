#pragma once
#include <QCursor>
#include <QGuiApplication>

namespace qui {

// The hourglass pointer for the life of the object:
//   { qui::Hourglass wait; ... long work ... }   // the earlier pointer comes back
// The action guard takes every hourglass away after a failure, so restoring one that is already gone
// does nothing.
class Hourglass {
public:
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { release(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

    // Gives the pointer back now, before the object ends.
    void release()
    {
        if (m_active && QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

} // namespace qui
