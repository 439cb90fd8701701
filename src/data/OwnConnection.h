#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// A connection of its own, for the thread that makes it (a driver's connection serves the
// thread that opened it), under a name no other connection of the run holds; closed when it
// goes. The data file's readers (ThreadedFill::OwnConnection) and the ODBC import's source
// (ImportSource::OwnConnection) say only how theirs opens and closes.
class OwnConnection
{
public:
    // Opens the connection under the name given; why it could not, empty when open.
    using Open = std::function<QString(const QString &name)>;
    using Close = std::function<void(const QString &name)>;

    OwnConnection(const QString &prefix, const Open &open, Close close);
    ~OwnConnection();
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    [[nodiscard]] QSqlDatabase db() const;
    // Why it could not open; empty when open.
    [[nodiscard]] const QString &error() const { return m_error; }

private:
    QString m_name;
    QString m_error;
    Close m_close;
};
