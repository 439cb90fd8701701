#pragma once

#include "cards/CardPage.h"

#include <array>
#include <functional>

class QPushButton;
class QTreeWidget;

// "Συνδέσεις": the files and folders linked to the card.
class CardLinksPage : public CardPage
{
public:
    // nowCode: the card on show; reshow: shows the card again after a link was written.
    CardLinksPage(QWidget *parent, std::function<qint64()> nowCode, std::function<void()> reshow);

    void load(const CardStore::Card &card) override;
    void clear() override;
    // The links work only while the card is viewed.
    void setLocked(bool locked) override;
    // The links of the card on show.
    void fill();
    // Keeps the columns' widths for the next opening.
    void saveColumnWidths() const;
    [[nodiscard]] QList<QWidget *> tabOrder() const;

private:
    void newLink();
    void editLink();
    void deleteLink();

    std::function<qint64()> m_nowCode;
    std::function<void()> m_reshow;
    std::array<QPushButton *, 3> m_buttons{};
    QTreeWidget *m_list = nullptr;
};
