#pragma once

#include "platform/DatePicker.h"
#include "platform/GreekLocale.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

// A masked "##/##/####" date box (day first, "_" as the prompt, so an emptied box reads
// "__/__/____"), paired with the drop-down picker beside it and kept in step with it: a date
// picked in the calendar is written into the box at once; a date typed in the box reaches
// the picker when the box is left and again when the picker opens.
//
// It takes a date as a Greek user types it (GreekLocale::typedDate): a "/", ".", "-" or blank
// typed after a one-digit day or month ends that part ("5/6/2025"), a two-digit year is read
// by what the box's date is for (GreekLocale::DateKind: a birth date is never ahead, an
// appointment's day lies around today) and written out whole when the box is left; a year the
// data file cannot hold is refused as any other text that is no date. A pasted date goes in
// whole. The picker takes no focus: F4 or Alt+Down in the box drops its calendar, and a date
// picked there brings the focus back into the box.
//
// The box cannot be left holding something that is not a date: a message says the form it
// wants and the focus goes back into it, its text selected. An empty box may be left only when
// setEmptyAllowed(true). The text is selected whole when the box gets the focus, and by every
// click that drags no selection of its own, the box already holding the focus too: a date is
// typed whole, so the digits that follow fill it from its start wherever the click landed.
class DateBox : public QLineEdit
{
    Q_OBJECT
public:
    // The kind is what the box's dates are for: it reads a two-digit year.
    explicit DateBox(GreekLocale::DateKind kind, QWidget *parent = nullptr);
    ~DateBox() override;

    // Pairs the box with a picker (not owned).
    void setPicker(DatePicker *picker);
    // Makes the picker as a sibling of the box, at the box's right end and widthPx wide,
    // named objectName, and pairs it. Place the box first.
    DatePicker *addPicker(const QString &objectName, int widthPx);
    [[nodiscard]] DatePicker *picker() const { return m_picker; }

    // The date typed in the box; null when the box holds no valid date (or is empty).
    [[nodiscard]] QDate date() const;
    [[nodiscard]] bool isValid() const { return date().isValid(); }
    // Nothing typed: the box reads "__/__/____".
    [[nodiscard]] bool isEmpty() const;
    // Writes the date into the box as "dd/mm/yyyy" and sets the picker to it; a null date
    // empties the box and leaves the picker as it is. No dateChanged.
    void setDate(const QDate &date);

    void setEmptyAllowed(bool allowed) { m_emptyAllowed = allowed; }
    [[nodiscard]] bool emptyAllowed() const { return m_emptyAllowed; }
    // Whether leaving the box with a text that is no date is refused with a message and keeps
    // the focus (on by default).
    void setKeepFocusWhenInvalid(bool keep) { m_keepFocus = keep; }

    [[nodiscard]] GreekLocale::DateKind kind() const { return m_kind; }
    // The date a box's text names, read as typed (GreekLocale::typedDate, this year by the
    // clock); null when it is none.
    [[nodiscard]] static QDate parse(const QString &text, GreekLocale::DateKind kind);

signals:
    // The user changed the date: picked one, or left the box with a valid date (or, where
    // allowed, empty: a null date) other than the one code last wrote into it. Text written
    // by code (setDate(), setText(), clear()) never emits it.
    void dateChanged(const QDate &date);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // True when the box may be left as it is.
    [[nodiscard]] bool acceptable() const;
    // The box was left.
    void left(Qt::FocusReason reason);
    void pickerOpens();
    void picked(const QDate &date);
    // A separator typed: a one-digit day or month becomes two digits and the cursor moves on.
    void separatorTyped();
    // The clipboard's date written whole; false when it holds none.
    bool pasteDate();
    // Text written as the user's own edit (the base stays).
    void rewrite(const QString &text, int cursor);

    GreekLocale::DateKind m_kind;
    QPointer<DatePicker> m_picker;
    QDate m_base; // the date last written by code or last reported
    bool m_emptyAllowed = false;
    bool m_keepFocus = true;
    bool m_rewriting = false;
    bool m_refusing = false; // a refusal's message is on its way
};
