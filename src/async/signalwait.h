#pragma once

#include "async/cancellation.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace SignalWaitDetail {

template<typename>
struct Arguments;
template<typename Class, typename Return, typename... Args>
struct Arguments<Return (Class::*)(Args...)>
{
    using type = std::tuple<std::remove_cvref_t<Args>...>;
};
template<typename Class, typename Return, typename... Args>
struct Arguments<Return (Class::*)(Args...) const> : Arguments<Return (Class::*)(Args...)>
{
};

// A signal of one argument gives that argument; any other gives the tuple of them.
template<typename Tuple>
struct Value
{
    using type = Tuple;
};
template<typename Only>
struct Value<std::tuple<Only>>
{
    using type = Only;
};

// Resumes a coroutine from the event loop: posted to the application, not to the wait's context,
// since resuming may end the wait and with it the context, which must not happen inside a call
// delivered to that very object. Whatever is still posted when the application object goes is
// run then, so that a wait ended by its owner's end lets its frame finish even when no event
// loop turns again.
void postResume(std::function<void()> resume);

} // namespace SignalWaitDetail

// The one way to wait on a signal in a coroutine: `SignalWait wait(sender, &Sender::signal, limit);
// const auto args = co_await wait;` gives the first emission's arguments, or nullopt when the
// limit passes, `cancel` is raised, or the sender or the cancellation goes first.
//
// QCoro 0.8's signal awaiter (Debian 12's) resumes through a queued call that captures the
// awaiter itself, so a signal that comes twice before the coroutine runs again, or once more
// after a time-out, calls into a frame that is gone. Here every connection and the timer belong
// to a context object that dies with the wait, and the resumption is posted with a weak handle:
// whatever arrives after the first event, or after the wait ended, finds nothing to call.
// The coroutine is resumed from the event loop, never inside the sender's emission.
template<typename Signal>
class SignalWait
{
public:
    using Value = typename SignalWaitDetail::Value<typename SignalWaitDetail::Arguments<Signal>::type>::type;
    using Result = std::optional<Value>;

    template<typename Sender>
    SignalWait(Sender *sender, Signal signal, std::optional<std::chrono::milliseconds> limit = std::nullopt,
               const Cancellation *cancel = nullptr)
        : m_sender(sender)
        , m_cancel(cancel)
        , m_cancellable(cancel != nullptr)
        , m_limit(limit)
        , m_connect([sender, signal](QObject *context, SignalWait *wait) {
            return QObject::connect(sender, signal, context, [wait](const auto &...args) {
                wait->end(Value(args...));
            });
        })
    {
    }
    SignalWait(const SignalWait &) = delete;
    SignalWait &operator=(const SignalWait &) = delete;
    ~SignalWait() = default;

    // A small awaiter that refers to the wait: GCC 12 copies an awaitable that is awaited as an
    // lvalue, and the wait itself must stay where its connections point.
    auto operator co_await() &
    {
        struct Awaiter
        {
            SignalWait &wait;
            bool await_ready() const noexcept { return wait.ready(); }
            void await_suspend(std::coroutine_handle<> waiter) { wait.suspend(waiter); }
            Result await_resume() { return std::move(wait.m_state->result); }
        };
        return Awaiter{*this};
    }

private:
    bool ready() const noexcept
    {
        // A cancellation that is gone went with its owner: nothing is left to wait for.
        return !m_sender || (m_cancellable && (!m_cancel || m_cancel->isCancelled()));
    }

    void suspend(std::coroutine_handle<> waiter)
    {
        m_state->waiter = waiter;
        m_context = std::make_unique<QObject>();
        QObject *context = m_context.get();
        m_connections[0] = m_connect(context, this);
        m_connections[1] = QObject::connect(m_sender.data(), &QObject::destroyed, context, [this] { end({}); });
        if (m_cancellable) {
            m_connections[2] = QObject::connect(m_cancel.data(), &Cancellation::cancelled, context, [this] { end({}); });
            m_connections[4] = QObject::connect(m_cancel.data(), &QObject::destroyed, context, [this] { end({}); });
        }
        if (m_limit) {
            m_timer = new QTimer(context);
            m_timer->setSingleShot(true);
            m_connections[3] = QObject::connect(m_timer, &QTimer::timeout, context, [this] { end({}); });
            m_timer->start(std::max(*m_limit, std::chrono::milliseconds(0)));
        }
    }

    struct State
    {
        std::coroutine_handle<> waiter;
        Result result;
        bool over = false;
    };

    void end(Result result)
    {
        if (m_state->over)
            return;
        m_state->over = true;
        m_state->result = std::move(result);
        for (const QMetaObject::Connection &connection : m_connections)
            QObject::disconnect(connection);
        if (m_timer)
            m_timer->stop();
        SignalWaitDetail::postResume([weak = std::weak_ptr<State>(m_state)] {
            if (const std::shared_ptr<State> state = weak.lock())
                std::exchange(state->waiter, {}).resume();
        });
    }

    QPointer<const QObject> m_sender;
    QPointer<const Cancellation> m_cancel;
    bool m_cancellable;
    std::optional<std::chrono::milliseconds> m_limit;
    std::function<QMetaObject::Connection(QObject *, SignalWait *)> m_connect;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::unique_ptr<QObject> m_context;
    QTimer *m_timer = nullptr;
    std::array<QMetaObject::Connection, 5> m_connections;
};
