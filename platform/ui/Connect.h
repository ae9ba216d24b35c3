#pragma once
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// The one way a window wires its handlers: every button, menu, key and list handler runs inside the
// action guard (see Guard.h), and the guard sits here, at the connection, never inside the handler.
//
//   qui::onClick(cmdProcess, this, &frmListPatient::cmdProcess_Click);        // action "Process"
//   qui::onClick(cmdDate[i], this, [this, i] { cmdDate_Click(i); });
//   qui::connectGuarded(txtTextSearch, &QLineEdit::returnPressed, this, tr("Search"),
//                       &frmListPatient::txtTextSearch_Return);
//
// A handler is a member function of the window or any callable. It gets the longest run of leading
// signal arguments it takes, as with Qt's own connections (so clicked(bool) reaches a handler
// without arguments; onClick() never passes the checked state).
// A handler a test calls directly runs unguarded: the test sees the exception itself.
namespace qui {

namespace detail {

// True when handler (with the window first, for a member function) takes the first I... arguments.
template<class W, class H, class Tuple, std::size_t... I>
constexpr bool takes(std::index_sequence<I...>)
{
    if constexpr (std::is_member_function_pointer_v<H>)
        return std::is_invocable_v<H&, W*, std::tuple_element_t<I, Tuple>...>;
    else
        return std::is_invocable_v<H&, std::tuple_element_t<I, Tuple>...>;
}

// Calls handler with the longest run of leading signal arguments it takes (as Qt does).
template<std::size_t N, class W, class H, class Tuple>
void callFirst(W* window, H& handler, Tuple& args)
{
    if constexpr (takes<W, H, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            if constexpr (std::is_member_function_pointer_v<H>)
                std::invoke(handler, window, std::get<I>(args)...);
            else
                std::invoke(handler, std::get<I>(args)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler takes neither the signal's arguments nor none");
        if constexpr (N > 0)
            callFirst<N - 1>(window, handler, args);
    }
}

template<class W, class H, class... A>
void callHandler(W* window, H& handler, A&&... args)
{
    auto tuple = std::forward_as_tuple(std::forward<A>(args)...);
    callFirst<sizeof...(A)>(window, handler, tuple);
}

} // namespace detail

// Connects sender's signal to handler, run inside qui::guard(window, action, ...). The connection
// ends with the window (or the sender).
template<class Sender, class Signal, class Window, class Handler>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Window* window, const QString& action, Handler handler)
{
    static_assert(std::is_base_of_v<QWidget, Window>, "the guard tells failures over a window");
    return QObject::connect(sender, signal, window, [window, action, handler](auto&&... args) mutable {
        guard(window, action, [&] { detail::callHandler(window, handler, args...); });
    });
}

// A button's click, guarded under the button's own caption as the action ("&Process" -> "Process";
// a picture button's tool tip). The caption is read at the click, so a caption changed later counts.
template<class Window, class Handler>
QMetaObject::Connection onClick(QAbstractButton* button, Window* window, Handler handler)
{
    static_assert(std::is_base_of_v<QWidget, Window>, "the guard tells failures over a window");
    QPointer<QAbstractButton> b(button);
    return QObject::connect(button, &QAbstractButton::clicked, window, [b, window, handler]() mutable {
        guard(window, actionText(b.data()), [&] { detail::callHandler(window, handler); });
    });
}

} // namespace qui
