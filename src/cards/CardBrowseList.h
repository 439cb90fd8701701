#pragma once

#include "data/Store.h"

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

// The card window's browse list: the codes of all cards in surname order and a current row,
// as a recordset would hold them. Only the codes are kept, so a large file stays cheap; the
// card itself is read when it is shown.
class CardBrowseList
{
public:
    // The read of every code, in order, on the reading thread's own connection.
    using Read = std::function<Store::Result<std::vector<qint64>>(const QSqlDatabase &db)>;

    CardBrowseList();
    ~CardBrowseList();
    CardBrowseList(const CardBrowseList &) = delete;
    CardBrowseList &operator=(const CardBrowseList &) = delete;

    void reset(std::vector<qint64> codes);
    void clear() { reset({}); }
    // Holds `first` alone, current, while `read` reads the whole list on a reading thread over a
    // connection of its own to file, so the window shows its first card at once; whatever is
    // asked of the list meanwhile (a step, a count) waits for the read. `arrived` runs on the
    // window's thread once the read has ended.
    void readBehind(const QString &file, std::vector<qint64> first, Read read,
                    std::function<void()> arrived);
    // True while the read behind has not been taken in: the list holds the first codes alone.
    [[nodiscard]] bool reading() const { return m_behind != nullptr; }
    // Why the last read behind failed, once (the list then holds the first codes alone).
    [[nodiscard]] QString takeError();

    [[nodiscard]] int count() const
    {
        settle();
        return static_cast<int>(m_codes.size());
    }
    [[nodiscard]] bool isEmpty() const
    {
        settle();
        return m_codes.empty();
    }
    // 1-based place of the current row; 0 before the first, count() + 1 past the last.
    [[nodiscard]] int position() const
    {
        settle();
        return m_pos + 1;
    }
    [[nodiscard]] bool hasCurrent() const
    {
        settle();
        return m_pos >= 0 && m_pos < count();
    }
    [[nodiscard]] bool pastEnd() const
    {
        settle();
        return m_pos >= count();
    }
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
    struct Behind;
    // Takes in the read behind, waiting for it when it has not ended; the current card stays
    // current. Every read of the list settles it first, so the codes and the place are mutable.
    void settle() const;

    mutable std::vector<qint64> m_codes;
    // Row indexes ordered by their codes, for find(); built when first needed after a change.
    mutable std::vector<int> m_byCode;
    mutable int m_pos = 0;
    mutable std::unique_ptr<Behind> m_behind;
    mutable QString m_error;
};
