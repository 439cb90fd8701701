#pragma once

#include <QString>
#include <dlfcn.h>
#include <type_traits>

// A library the first screen has no use for, loaded at its first use rather than at every
// start (libcurl for mail, libcups for the print queue): its functions are looked up by name
// into pointers typed as the library's header declares them. It stays loaded for the program's
// life.
class LateLibrary
{
public:
    explicit LateLibrary(const char *soname)
        : m_soname(soname)
        , m_handle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_handle)
            m_error = QString::fromLocal8Bit(::dlerror());
    }

    // Points `function` at the library's `name`; a name missing leaves it null and says why.
    template<typename Function> void load(Function &function, const char *name)
    {
        function = m_handle ? reinterpret_cast<Function>(::dlsym(m_handle, name)) : nullptr;
        if (m_handle && !function && m_error.isEmpty())
            m_error = QString::fromLatin1(m_soname) + QStringLiteral(": ") +
                      QString::fromLocal8Bit(::dlerror());
    }

    // Why it did not load, or a function it lacks; empty when all is there.
    [[nodiscard]] const QString &error() const { return m_error; }

private:
    const char *m_soname;
    void *m_handle;
    QString m_error;
};
