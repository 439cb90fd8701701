#pragma once

#include "cards/CardPage.h"
#include "data/CustomFields.h"
#include "printing/CardPrintout.h"

#include <QVector>
#include <array>

class QLabel;

// "Ειδικά Στοιχεία": the user-defined texts, numbers, dates, yes/no boxes and lists.
class CardCustomPage : public CardPage
{
public:
    explicit CardCustomPage(QWidget *parent);

    void clear() override;
    // Captions and shown flags of the fields.
    void applyDefinitions(const CustomFields::Record &defs);
    // Refills the four value lists, keeping what they show; false after a read failure.
    bool fillLists();
    // The texts and numbers, then the dates, as far as they are switched on, for the printout.
    [[nodiscard]] QVector<CardPrintout::Field> printed() const;
    [[nodiscard]] QList<QWidget *> tabOrder() const;

private:
    std::array<QLabel *, 24> m_label24{};
};
