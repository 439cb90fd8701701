#include "printing/LabelLayout.h"

namespace LabelLayout {

std::optional<int> boxNumber(const QString &text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 32767)
            return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<Failure> check(const Layout &l)
{
    if (l.col <= 0)
        return Failure{QStringLiteral("txtCol"),
                       QStringLiteral("Η στήλες στη σελίδα πρέπει να είναι περισσότερες απο 0!")};
    if (l.row <= 0 || rowsUsed(l) <= 0)
        return Failure{QStringLiteral("txtRow"),
                       QStringLiteral("Η Γραμμές στη σελίδα πρέπει να είναι περισσότερες απο 0!")};
    if (l.colSt <= 0 || l.col < l.colSt)
        return Failure{QStringLiteral("txtColSt"),
                       QStringLiteral("Η αρχική στήλη εκτύπωσης πρέπει να είναι μεγαλύτερη απο "
                                      "το 0\nκαι μικρότερη απο τον αριθμός στηλών (") +
                           QString::number(l.col) + u')'};
    if (l.rowSt <= 0 || l.row < l.rowSt)
        return Failure{QStringLiteral("txtRowSt"),
                       QStringLiteral("Η αρχική γραμμή εκτύπωσης πρέπει να είναι μεγαλύτερη απο "
                                      "το 0\nκαι μικρότερη απο τον αριθμός γραμμών (") +
                           QString::number(l.row) + u')'};
    if (l.paperWidth <= 0)
        return Failure{QStringLiteral("txtPaperWidth"),
                       QStringLiteral("Το πλάτος της σελίδα πρέπει να είναι μεγαλύτερο απο 0!")};
    if (l.paperHeight <= 0)
        return Failure{QStringLiteral("txtPaperHeight"),
                       QStringLiteral("Το μήκος της σελίδα πρέπει να είναι μεγαλύτερο απο 0!")};
    return std::nullopt;
}

int rowsUsed(const Layout &l)
{
    return l.lastLine ? l.row : l.row - 1;
}

int textWidth(const Layout &l)
{
    return l.paperWidth / l.col - 2 * l.feedX;
}

Place place(const Layout &l, qint64 n)
{
    // 64-bit cell numbers: a long run on a large sheet never wraps round.
    const qint64 k = qint64(l.rowSt - 1) * l.col + l.colSt + n - 1;
    Place p;
    p.column = static_cast<int>((k - 1) % l.col + 1);
    const qint64 rowOnward = (k - 1) / l.col + 1; // counts on across sheets
    const int used = rowsUsed(l);
    p.row = static_cast<int>((rowOnward - 1) % used + 1);
    p.x = (p.column - 1) * (l.paperWidth / l.col) + l.feedX;
    p.y = (p.row - 1) * (l.paperHeight / l.row) + l.feedY;
    p.endsSheet = p.column == l.col && p.row == used;
    return p;
}

} // namespace LabelLayout
