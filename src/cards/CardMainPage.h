#pragma once

#include "cards/CardPage.h"

#include <array>

class QPushButton;

// "Βασικά Στοιχεία": names, addresses, telephones, category, sex, birth and name day.
class CardMainPage : public CardPage
{
public:
    explicit CardMainPage(QWidget *parent);

    void clear() override;
    // Refills the category and name-day lists, keeping what they show; false after a read
    // failure (reported).
    bool fillLists();
    // Puts the controls back into their normal layout (after the find layout).
    void findUnlock();
    // The controls in tab order: the fields, then (after the tab strip) the buttons.
    [[nodiscard]] QList<QWidget *> tabOrderFields() const;
    [[nodiscard]] QList<QWidget *> tabOrderButtons() const;

    // Starts an e-mail to the address in the desktop's mail program.
    static void sendMail(const QString &address);

protected:
    // The birth date's placeholder.
    [[nodiscard]] QDate clearedDate(const QString &column) const override;

private:
    void openWebPage();

    std::array<QPushButton *, 5> m_cmdTel{};
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command5 = nullptr;
    QPushButton *m_command6 = nullptr;
};
