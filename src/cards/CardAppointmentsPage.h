#pragma once

#include "cards/CardPage.h"

#include <array>
#include <functional>

class CardMainPage;
class QPushButton;
class QTreeWidget;

// "Συναντήσεις": the card's appointments, made and changed in the calendar.
class CardAppointmentsPage : public CardPage
{
public:
    CardAppointmentsPage(QWidget *parent, std::function<qint64()> nowCode,
                         const CardMainPage *main);

    void load(const CardStore::Card &card) override;
    void clear() override;
    // The appointments of the card on show.
    void fill();
    [[nodiscard]] QList<QWidget *> tabOrder() const;

private:
    void newAppointment();
    void editAppointment();
    void deleteAppointment();

    std::function<qint64()> m_nowCode;
    const CardMainPage *m_main = nullptr;
    std::array<QPushButton *, 3> m_buttons{};
    QTreeWidget *m_list = nullptr;
};
