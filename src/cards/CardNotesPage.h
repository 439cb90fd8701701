#pragma once

#include "cards/CardPage.h"

#include <QByteArray>

class QLabel;
class QPushButton;

// "Σημειώσεις": the card's notes and its photo.
class CardNotesPage : public CardPage
{
public:
    explicit CardNotesPage(QWidget *parent);

    // Keeps the photo's bytes; draws it only on showPhoto().
    void load(const CardStore::Card &card) override;
    void clear() override;
    void setLocked(bool locked) override;
    void save(CardEditor::Form &form) const override;

    // Draws the photo held; one that cannot be read shows as none.
    void showPhoto();
    // Shows no picture; the bytes stay.
    void hidePhoto();
    // A stored photo (PicLen), and its bytes (PicData).
    [[nodiscard]] bool hasPhoto() const { return m_picLen != 0; }
    [[nodiscard]] const QByteArray &photo() const { return m_picData; }
    [[nodiscard]] QList<QWidget *> tabOrder() const;

private:
    void choosePhoto();

    // PicData, PicLen: the photo as stored, or as chosen for the save.
    QByteArray m_picData;
    qint64 m_picLen = 0;
    QLabel *m_image1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command3 = nullptr;
};
