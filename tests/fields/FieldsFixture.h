/*
 * Shared setup for the field-editing tests. The constructor starts the window fixture and swaps
 * the card-list refill hook for a counter, and the destructor finishes the fixture. The helpers
 * write rows through the test data, read keys from the Settings section, and set the session
 * globals that say whether a card is open and which user group is active.
 */
#pragma once

#include "fields/FieldsSupport.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/WindowFixture.h"

#include <QTest>

// The window fixture, made in init() and dropped in cleanup(), with entry-password mode and a
// counter of the card window's list refills.
class FieldsFixture : public WindowFixture
{
public:
    FieldsFixture()
    {
        startFixture();
        // Here the hook only counts refills. A test that needs real refills sets the hook again
        // after construction, as tst_cardlink's init does.
        Hooks::refillCardLists.set([this] { ++m_fills; });
    }
    ~FieldsFixture() { finishFixture(); }

    [[nodiscard]] ScriptedUi &ui() { return m_home->ui(); }
    [[nodiscard]] TestData &data() { return *m_data; }
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        return m_data->exec(sql, values);
    }
    void addCategory(const QString &description, bool payable)
    {
        QVERIFY(
            exec(QStringLiteral("INSERT INTO CardKategory (Description, payable) VALUES (?, ?)"),
                 {description, payable ? 1 : 0}));
    }
    void addValue(int list, const QString &description)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO Combo%1 (Description) VALUES (?)").arg(list),
                     {description}));
    }
    [[nodiscard]] QString setting(const QString &key)
    {
        return Settings::get(QStringLiteral("Settings"), key, QString());
    }
    void setCardOpen(bool open) { MainMod::gCardOpen = open; }
    void setUser(bool usersOn, int group)
    {
        MainMod::gUsersOn = usersOn;
        MainMod::gUserGroup = group;
    }
    [[nodiscard]] int cardListFills() const { return m_fills; }

private:
    int m_fills = 0;
};
