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

    // Draws the photo held, now or once the page shows; one that cannot be read shows as none.
    void showPhoto();
    // Shows no picture; the bytes stay.
    void hidePhoto();
    // A stored photo (PicLen), and its bytes (PicData).
    [[nodiscard]] bool hasPhoto() const { return m_picLen != 0; }
    [[nodiscard]] const QByteArray &photo() const { return m_picData; }
    [[nodiscard]] QList<QWidget *> tabOrder() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choosePhoto();
    void drawPhoto();

    // PicData, PicLen: the photo as stored, or as chosen for the save.
    QByteArray m_picData;
    qint64 m_picLen = 0;
    // The photo is to be drawn when the page next shows.
    bool m_photoDue = false;
    QLabel *m_image1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command3 = nullptr;
};
