#include "cards/CardBrowseList.h"

#include <algorithm>

void CardBrowseList::reset(std::vector<qint64> codes)
{
    m_codes = std::move(codes);
    m_codes.shrink_to_fit();
    m_pos = 0;
}

qint64 CardBrowseList::currentCode() const
{
    return hasCurrent() ? m_codes[static_cast<size_t>(m_pos)] : 0;
}

qint64 CardBrowseList::codeAt(int position) const
{
    return position >= 1 && position <= count() ? m_codes[static_cast<size_t>(position - 1)] : 0;
}

void CardBrowseList::moveFirst()
{
    m_pos = 0;
}

void CardBrowseList::moveLast()
{
    m_pos = std::max(0, count() - 1);
}

void CardBrowseList::moveNext()
{
    if (m_pos < count())
        ++m_pos;
}

void CardBrowseList::movePrevious()
{
    if (m_pos >= 0)
        --m_pos;
}

bool CardBrowseList::find(qint64 code)
{
    const auto it = std::find(m_codes.begin(), m_codes.end(), code);
    m_pos = static_cast<int>(it - m_codes.begin());
    return it != m_codes.end();
}

void CardBrowseList::removeCurrent()
{
    if (hasCurrent())
        m_codes.erase(m_codes.begin() + m_pos);
}
