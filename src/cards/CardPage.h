#pragma once

#include "cards/CardEditor.h"
#include "cards/CardStore.h"
#include "data/CardFields.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

class DateBox;
class QComboBox;
class QLineEdit;

// One tab page of the card window. The controls a page names in the field table are bound
// by their object names: showing a card, reading a save and locking go through the table,
// so a page only adds what no column describes.
class CardPage : public QFrame
{
public:
    CardPage(QWidget *parent, const QString &name, int heightTwips);

    // Shows the card read whole (its bound fields; pages with lists read theirs), over
    // whatever card the page showed before: what clear() would leave is set here too.
    virtual void load(const CardStore::Card &card);
    // Puts the page back to what a new card starts with.
    virtual void clear() = 0;
    // View mode (locked) or add/edit mode.
    virtual void setLocked(bool locked);
    // The bound fields' values as typed, into the save's form.
    virtual void save(CardEditor::Form &form) const;

    // The bound control that shows the column; nullptr when this page has none.
    [[nodiscard]] QWidget *control(const QString &column) const;
    // What the control of the column shows (a list's or box's text), "" when none.
    [[nodiscard]] QString shownText(const QString &column) const;
    // The bound one-line and many-line boxes, for the edit tint.
    [[nodiscard]] QList<QWidget *> textControls() const;

    // The texts of the sexes in Combo2.
    [[nodiscard]] static QString man();
    [[nodiscard]] static QString woman();
    // Selects the entry with that text; the empty first entry when there is none.
    static void selectEntry(QComboBox *box, const QString &text);
    // An editable list's text shown from its start, also while the list is disabled.
    static void setListText(QComboBox *box, const QString &text);

protected:
    // What a date field of the column shows for a Null date, as clear() sets it: today.
    [[nodiscard]] virtual QDate clearedDate(const QString &column) const;
    // Sets the text or date unless the control already shows it.
    static void setShown(QLineEdit *box, const QString &text);
    static void setShown(DateBox *box, const QDate &date);
    // Binds every child control whose object name the field table knows. Call once built.
    void bindControls();

private:
    // column -> control, in the table's order
    QHash<QString, QWidget *> m_bound;
    // The bound fields and their controls, in the same order, for the loops run at every card.
    std::vector<std::pair<const CardFields::Field *, QWidget *>> m_fields;
};
