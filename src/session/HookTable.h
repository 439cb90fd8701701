#pragma once

#include "session/Hook.h"

#include <QHash>
#include <QString>
#include <QStringList>

template<class Signature> class HookTable;

// Hooks of one type by name, for calls that several windows answer each under its own name
// (the main window's menu items, the search picker's openers). An unknown name acts as an
// unset hook.
template<class R, class... Args> class HookTable<R(Args...)>
{
public:
    using Function = typename Hook<R(Args...)>::Function;

    // An empty function removes the name.
    void set(const QString &name, Function function)
    {
        if (function)
            m_hooks[name].set(std::move(function));
        else
            m_hooks.remove(name);
    }
    void reset() { m_hooks.clear(); }
    [[nodiscard]] bool isSet(const QString &name) const { return m_hooks.contains(name); }
    [[nodiscard]] QStringList names() const { return m_hooks.keys(); }
    // The hook as it is now, for a caller that keeps it.
    [[nodiscard]] Hook<R(Args...)> get(const QString &name) const { return m_hooks.value(name); }

    R operator()(const QString &name, Args... args) const
    {
        return get(name)(std::forward<Args>(args)...);
    }

private:
    QHash<QString, Hook<R(Args...)>> m_hooks;
};
