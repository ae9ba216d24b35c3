#pragma once
#include "platform/ui/Windows.h"

#include <QString>
#include <QWidget>
#include <optional>

// What the main window needs to open the windows of the other subsystems.
//
// A window is opened when its class exists in the program (its header is in its subsystem's folder,
// named after the class, e.g. billing/frmAssessment.h); until then its entries say "<caption> is
// not available yet." after their access check. The hand-over of values (frmOutRequest.IdNumber,
// frmDischargeNotice.Valid, ...) works with a public member of that name or a setter/getter pair
// (setIdNumber / IdNumber()), whichever the window has.
namespace dispatch {

// Shows w modally; a window already open (modeless, from a menu) is brought to the front instead of
// being shown a second time.
inline void showModalOrFront(QWidget* w)
{
    if (w->isVisible())
        qui::showModeless(w);
    else
        qui::showModal(w);
}

} // namespace dispatch

// obj->Member = value, or obj->setMember(value); false when the window has neither.
#define QL_HANDOVER_SET(obj, Member, value)                                                      \
    ([](auto* o_, const auto& v_) -> bool {                                                      \
        if constexpr (requires { o_->set##Member(v_); }) {                                       \
            o_->set##Member(v_);                                                                 \
            return true;                                                                         \
        } else if constexpr (requires { o_->Member = v_; }) {                                    \
            o_->Member = v_;                                                                     \
            return true;                                                                         \
        } else {                                                                                 \
            return false;                                                                        \
        }                                                                                        \
    }((obj), (value)))

// obj->Member() or obj->Member as T; nullopt when the window has neither.
#define QL_HANDOVER_GET(obj, Member, T)                                                          \
    ([](auto* o_) -> std::optional<T> {                                                          \
        if constexpr (requires { T(o_->Member()); })                                             \
            return T(o_->Member());                                                              \
        else if constexpr (requires { T(o_->Member); })                                          \
            return T(o_->Member);                                                                \
        else                                                                                     \
            return std::nullopt;                                                                 \
    }((obj)))
