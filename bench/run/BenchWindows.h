#pragma once

#include "data/Database.h"
#include "kit/PeriodBoxes.h"
#include "platform/DateBox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QString>
#include <QWidget>

// What the in-process and the on-screen sides of the benchmark share: the settings a started
// program finds, the period typed into a list window, and the dates the periods come from.

// The settings of a user who has agreed to the licence and named the owner, on the folder, as
// XDG_CONFIG_HOME=configDir shows them to a started program.
inline bool writeBenchSettings(const QString &configDir, const QString &folder)
{
    QDir().mkpath(configDir + QStringLiteral("/Kordalin"));
    QFile ini(configDir + QStringLiteral("/Kordalin/Kordalin.conf"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QStringLiteral("[StartUp]\nPath=%1\n[Settings]\nAgree=OK\nName=Bench\n")
                  .arg(folder)
                  .toUtf8());
    return true;
}

// Types a period into a period window's two boxes.
inline void showPeriod(QWidget *window, const QDate &from, const QDate &to)
{
    auto *boxes = window->findChild<PeriodBoxes *>();
    boxes->fromBox()->setText(from.toString(QStringLiteral("dd/MM/yyyy")));
    boxes->toBox()->setText(to.toString(QStringLiteral("dd/MM/yyyy")));
}

// The date a statement gives, on the main connection.
inline QDate dateOf(const QString &sql)
{
    QSqlQuery q(Database::main());
    if (!q.exec(sql) || !q.next())
        return {};
    return QDate::fromString(q.value(0).toString().left(10), QStringLiteral("yyyy-MM-dd"));
}
