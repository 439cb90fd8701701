/*
 * Holds the card window's ordered card codes and a 0-based current index, m_pos. -1 means before
 * the first code and count() means past the last. readBehind installs the first codes at once and
 * starts reading the full list on a ThreadedFill reader. Every access goes through settle(), which
 * waits for that read, swaps in its codes and re-finds the current card. m_byCode is a sorted
 * index for find(). Each change to the codes clears it, and find() rebuilds it.
 */
#include "cards/CardBrowseList.h"

#include "kit/ThreadedFill.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <utility>

// The reading job holds a raw pointer to this struct. settle() waits for the job to finish before
// the struct is freed.
struct CardBrowseList::Behind
{
    std::unique_ptr<ThreadedFill::Reader> reader;
    // Written on the reading thread, read once its job has ended.
    Store::Result<std::vector<qint64>> codes;
};

CardBrowseList::CardBrowseList() = default;

CardBrowseList::~CardBrowseList()
{
    // Waits for any read still running, so the job never writes into a freed Behind.
    settle();
}

void CardBrowseList::readBehind(const QString &file, std::vector<qint64> first, Read read,
                                std::function<void()> arrived)
{
    reset(std::move(first));
    m_behind = std::make_unique<Behind>();
    Behind *behind = m_behind.get();
    behind->reader = ThreadedFill::takeReader(file, "the browse list");
    behind->reader->start([behind, read = std::move(read), arrived = std::move(arrived)](
                              const QSqlDatabase &own, const QString &openError) {
        // A failed open of the reading connection becomes the read's failure, reported through
        // takeError.
        behind->codes =
            openError.isEmpty() ? read(own) : Store::failure<std::vector<qint64>>(openError);
        // Queued to the application object, so `arrived` runs on the window's thread and not on
        // the reading thread.
        if (arrived)
            QMetaObject::invokeMethod(QCoreApplication::instance(), arrived, Qt::QueuedConnection);
    });
}

void CardBrowseList::settle() const
{
    if (!m_behind)
        return;
    // m_behind is moved out first. The currentCode() and count() calls below settle again, and now
    // return at once instead of recursing.
    const std::unique_ptr<Behind> behind = std::move(m_behind);
    behind->reader->finish();
    ThreadedFill::giveBack(std::move(behind->reader));
    // On failure the first codes stay, and the error waits for takeError.
    if (!behind->codes.ok()) {
        m_error = behind->codes.error;
        return;
    }
    if (!behind->codes.value)
        return;
    // The current card is taken from the first codes before they are replaced.
    const qint64 current = currentCode();
    m_codes = std::move(*behind->codes.value);
    m_codes.shrink_to_fit();
    m_byCode.clear();
    // The current card is one of the first codes, near the head of the list: a look from the
    // front finds it, where ordering every code for find() would hold the window up while the
    // list comes in. Missing, the list ends past its last row, as find() leaves it.
    m_pos = static_cast<int>(std::find(m_codes.begin(), m_codes.end(), current) - m_codes.begin());
}

QString CardBrowseList::takeError()
{
    settle();
    // Returns the error and empties it, so each failure is reported once.
    return std::exchange(m_error, {});
}

void CardBrowseList::reset(std::vector<qint64> codes)
{
    settle();
    m_codes = std::move(codes);
    m_codes.shrink_to_fit();
    m_byCode.clear();
    m_pos = 0;
}

qint64 CardBrowseList::currentCode() const
{
    return hasCurrent() ? m_codes[static_cast<size_t>(m_pos)] : 0;
}

qint64 CardBrowseList::codeAt(int position) const
{
    // Example: with codes {7, 9}, codeAt(2) is 9, while codeAt(0) and codeAt(3) are 0.
    return position >= 1 && position <= count() ? m_codes[static_cast<size_t>(position - 1)] : 0;
}

void CardBrowseList::moveFirst()
{
    settle();
    m_pos = 0;
}

void CardBrowseList::moveLast()
{
    settle();
    // On an empty list this gives 0, the same place as moveFirst.
    m_pos = std::max(0, count() - 1);
}

void CardBrowseList::moveNext()
{
    settle();
    // Moving stops one step past the end; movePrevious likewise stops at -1.
    if (m_pos < count())
        ++m_pos;
}

void CardBrowseList::movePrevious()
{
    settle();
    if (m_pos >= 0)
        --m_pos;
}

bool CardBrowseList::find(qint64 code)
{
    settle();
    // A size mismatch means the index is stale, since every change to the codes clears it.
    if (m_byCode.size() != m_codes.size()) {
        m_byCode.resize(m_codes.size());
        for (size_t i = 0; i < m_codes.size(); ++i)
            m_byCode[i] = static_cast<int>(i);
        std::sort(m_byCode.begin(), m_byCode.end(),
                  [this](int a, int b) { return m_codes[size_t(a)] < m_codes[size_t(b)]; });
    }
    // Example: codes {30, 10, 20} give m_byCode {1, 2, 0}. find(20) lands on entry 2, so m_pos
    // becomes 2.
    const auto it = std::lower_bound(m_byCode.begin(), m_byCode.end(), code,
                                     [this](int i, qint64 c) { return m_codes[size_t(i)] < c; });
    if (it == m_byCode.end() || m_codes[size_t(*it)] != code) {
        m_pos = count();
        return false;
    }
    m_pos = *it;
    return true;
}

void CardBrowseList::removeCurrent()
{
    settle();
    if (hasCurrent()) {
        m_codes.erase(m_codes.begin() + m_pos);
        m_byCode.clear();
    }
}

void CardBrowseList::remove(qint64 code)
{
    settle();
    const qint64 current = currentCode();
    const int keep = m_pos;
    if (!find(code)) {
        m_pos = keep;
        return;
    }
    const int gone = m_pos;
    m_codes.erase(m_codes.begin() + gone);
    m_byCode.clear();
    // Example: codes {5, 6, 7, 8} with 8 current (keep 3); removing 6 gives m_pos 2, still on 8.
    // If the current card is removed, the next row becomes current.
    m_pos = current != code && keep > gone ? keep - 1 : std::min(keep, count());
}

void CardBrowseList::insert(int position, qint64 code)
{
    settle();
    // The position is clamped: 0 inserts at the head, and a position past count() + 1 appends.
    const int at = std::clamp(position - 1, 0, count());
    m_codes.insert(m_codes.begin() + at, code);
    m_byCode.clear();
    m_pos = at;
}
