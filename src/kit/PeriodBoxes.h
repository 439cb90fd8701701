#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class DateBox;
class DatePicker;
class QWidget;

// The two date boxes, each with its drop-down picker, that bound a period in the lists of
// movements, due cards and appointments. Built with FormKit at the window's twips places; this
// gives the pair its keyboard rules:
//  - a box selects its text when it gets the focus; left with a text that is no date it says
//    the form it wants and keeps the focus (DateBox);
//  - Enter in a box moves on as Tab does: from "Από" to "Έως", from "Έως" to the control after
//    the pair; the pickers take no focus, so a click in a box puts the keys there;
//  - F4 or Alt+Down in a box drops its calendar, and a picked date goes into that box, which
//    takes the focus.
class PeriodBoxes : public QObject
{
    Q_OBJECT
public:
    // The boxes (txtFrom, txtTo) and their pickers (DTPcustDate_0, DTPcustDate_1) on the
    // parent, at the left and top of each box in twips; the pickers stand at each box's right.
    PeriodBoxes(QWidget *parent, int fromLeft, int toLeft, int top);

    [[nodiscard]] DateBox *fromBox() const { return m_from; }
    [[nodiscard]] DateBox *toBox() const { return m_to; }
    [[nodiscard]] DatePicker *fromPicker() const;
    [[nodiscard]] DatePicker *toPicker() const;

    void setPeriod(const QDate &from, const QDate &to);
    // The dates typed in the boxes; null where a box holds no date.
    [[nodiscard]] QDate from() const;
    [[nodiscard]] QDate to() const;
    // Both boxes hold dates.
    [[nodiscard]] bool valid() const;
    // Before a period is listed: when its end lies before its start, says so in Greek, with
    // the period the list then shows (the same days in their order); the boxes keep what was
    // typed. False when there was nothing to say.
    static bool sayIfReversed(const QDate &from, const QDate &to);
    // The boxes' texts as shown ("01/03/2006").
    [[nodiscard]] QString fromText() const;
    [[nodiscard]] QString toText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DateBox *m_from = nullptr;
    DateBox *m_to = nullptr;
};
