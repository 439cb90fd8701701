#pragma once

#include "cards/CardPage.h"
#include "data/CustomFields.h"

#include <array>

class QLabel;
class QPushButton;

// "Κείμενα": six free texts, one shown at a time under its button's caption.
class CardTextsPage : public CardPage
{
public:
    explicit CardTextsPage(QWidget *parent);

    void clear() override;
    void applyDefinitions(const CustomFields::Record &defs);
    // Shows text index (0..5) with its caption as the header.
    void showText(int index);
    [[nodiscard]] QList<QWidget *> tabOrder() const;

private:
    std::array<QPushButton *, 6> m_cmdMemo{};
    QLabel *m_lblMemeHeader = nullptr;
};
