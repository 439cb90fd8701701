#pragma once

#include "cards/CardPage.h"

#include <array>
#include <functional>

class CardMainPage;
class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Ιστορικό": last visit, frequency and subscription, and the card's ledger of movements
// with its commands and printout.
class CardHistoryPage : public CardPage
{
public:
    // nowCode: the code of the card on show, as the window holds it; main: its names and
    // telephones for the ledger's printout.
    CardHistoryPage(QWidget *parent, std::function<qint64()> nowCode, const CardMainPage *main);

    void load(const CardStore::Card &card) override;
    void clear() override;
    void setLocked(bool locked) override;

    // The period boxes as a first opening sets them: the first of this month to today.
    void startPeriod();
    // The ledger of the card on show for the period in the boxes; shows and stores its balance.
    void fill();
    // New movement for the card shown, edit and delete the selected one (only while viewed).
    void addMovement();
    void editMovement();
    void deleteMovement();
    // Prints the ledger as shown, titled with the period of its rows.
    void print();
    [[nodiscard]] QList<QWidget *> tabOrder() const;

private:
    void mousePressed(Qt::MouseButton button, const QPoint &pos);
    [[nodiscard]] qint64 selectedMovement() const;
    [[nodiscard]] bool movementCommandsOn() const;

    std::function<qint64()> m_nowCode;
    const CardMainPage *m_main = nullptr;
    QPushButton *m_cmdToday = nullptr;
    std::array<QPushButton *, 4> m_buttons{};
    QLabel *m_lblYpoloipo = nullptr;
    DateBox *m_txtFrom = nullptr;
    DateBox *m_txtTo = nullptr;
    QPushButton *m_cmdShow = nullptr;
    QTreeWidget *m_list = nullptr;
    // The period of the rows the ledger shows, as its title prints it.
    QString m_ledgerFrom;
    QString m_ledgerTo;
};
