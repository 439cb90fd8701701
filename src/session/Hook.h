#pragma once

#include <functional>
#include <type_traits>
#include <utility>

template<class Signature> class Hook;

// One typed call from a window into a window of another subsystem (see session/Hooks.h). The
// subsystem that owns the window sets it; the others call it. Unset, a call does nothing and
// gives an empty value, so a caller may also ask isSet() to grey what it cannot reach.
template<class R, class... Args> class Hook<R(Args...)>
{
public:
    using Function = std::function<R(Args...)>;

    void set(Function function) { m_function = std::move(function); }
    void reset() { m_function = nullptr; }
    [[nodiscard]] bool isSet() const { return bool(m_function); }

    R operator()(Args... args) const
    {
        // A copy, so a call that sets the hook again never destroys what is running.
        const Function f = m_function;
        if (f)
            return f(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

private:
    Function m_function;
};
