#pragma once

#include <QtGlobal>
#include <vector>

// The card window's browse list: the codes of all cards in surname order and a current row,
// as a recordset would hold them. Only the codes are kept, so a large file stays cheap; the
// card itself is read when it is shown.
class CardBrowseList
{
public:
    void reset(std::vector<qint64> codes);
    void clear() { reset({}); }

    [[nodiscard]] int count() const { return static_cast<int>(m_codes.size()); }
    [[nodiscard]] bool isEmpty() const { return m_codes.empty(); }
    // 1-based place of the current row; 0 before the first, count() + 1 past the last.
    [[nodiscard]] int position() const { return m_pos + 1; }
    [[nodiscard]] bool hasCurrent() const { return m_pos >= 0 && m_pos < count(); }
    [[nodiscard]] bool pastEnd() const { return m_pos >= count(); }
    // Code of the current row; 0 when there is none.
    [[nodiscard]] qint64 currentCode() const;
    [[nodiscard]] qint64 codeAt(int position) const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Makes the row with the code current; when no row has it the list ends past its last row.
    bool find(qint64 code);
    // Drops the current row (its card was deleted); the row after it becomes current.
    void removeCurrent();
    // Drops the row with the code, if any; the current row stays on its card.
    void remove(qint64 code);
    // Puts the code in at the 1-based position and makes it the current row.
    void insert(int position, qint64 code);

private:
    std::vector<qint64> m_codes;
    // Row indexes ordered by their codes, for find(); built when first needed after a change.
    mutable std::vector<int> m_byCode;
    int m_pos = 0;
};
